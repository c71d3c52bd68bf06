/*
 * Fills three combo boxes from the session's name lists, and fills one again after the list editor
 * has opened on it.
 */
#include "ui/shows/ShowChoiceLists.h"

#include "core/preferences/NameListStore.h"
#include "ui/common/BaseProc.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Session.h"

#include <QComboBox>

namespace {
NameList listOf(ShowChoiceLists::Which which)
{
    switch (which) {
    case ShowChoiceLists::Which::Championat:
        return NameList::championships();
    case ShowChoiceLists::Which::Prix:
        return NameList::prizes();
    case ShowChoiceLists::Which::Exposition:
        break;
    }
    // Exposition, and any value other than Championat or Prix, falls through to the exhibitions
    // list.
    return NameList::exhibitions();
}
} // namespace

void ShowChoiceLists::fillAll()
{
    fill(Which::Championat);
    fill(Which::Prix);
    fill(Which::Exposition);
}

void ShowChoiceLists::fill(Which which)
{
    QComboBox *combo = which == Which::Championat ? m_championat : which == Which::Prix ? m_prix : m_exposition;
    combo->clear();
    BaseProc::RemplitListe(combo, m_session.lists().names(listOf(which)));
    // Index -1 and cleared edit text leave the editable box showing no choice after it is
    // refilled.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

void ShowChoiceLists::edit(Which which, const QString &title)
{
    // Without a navigator no editor opens, but the list is still filled again.
    if (m_session.navigator)
        m_session.navigator->openListEditor({listOf(which)}, title, which == Which::Prix);
    fill(which);
}
