/*
 * Builds the list editor on the context's list, sets its title and captions, applies the number
 * field's visibility only when one is given, and runs it modally until it closes.
 */
#include "ui/preferences/OuvreListe.h"

#include "ui/kernel/Session.h"
#include "ui/preferences/frmListe.h"

void OuvreListe(Session &session, const ListContext &context, const QString &title, std::optional<bool> showExtra,
                QWidget *parent)
{
    frmListe editor(session, context.list, parent);
    editor.setTitle(title);
    editor.setCaptions(context.currentCaption, context.addCaption);
    if (showExtra)
        editor.setExtraShown(*showExtra);
    editor.exec();
}
