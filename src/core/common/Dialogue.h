#pragma once

#include <QString>
#include <functional>

// How an operation of the core speaks to the user on its way, through the screen that runs it
// (its prompter): tell shows a message (OK), ask asks a Yes/No question under a title. The
// words are the core's; either may be left empty, and is then skipped (ask answering No).
struct Dialogue
{
    std::function<void(const QString &message)> tell;
    std::function<bool(const QString &question, const QString &title)> ask;

    void say(const QString &message) const
    {
        if (tell)
            tell(message);
    }
    bool agrees(const QString &question, const QString &title) const { return ask && ask(question, title); }
};
