#pragma once

#include "core/common/NidarelError.h"

#include <QString>
#include <utility>
#include <variant>

// A store refusing what its rule refuses raises this; the reason is the rule's own French text.
class RuleRefusal : public NidarelError
{
public:
    explicit RuleRefusal(const QString &reason) : NidarelError(reason) {}
};

// What every save rule answers: the value that may be saved, or the exact French reason it may
// not (worded for the screen that asked, where screens word it differently). A rule that
// produces nothing beyond its verdict answers Checked<Accepted>.
//
// `place` tells the screen where the fault is (a rule's own enum, e.g. the box to put the
// focus back on); 0 when the rule does not say.
struct Accepted
{
};

template <typename T>
class Checked
{
public:
    // Implicit from a value: `return value;` in a rule accepts it.
    Checked(T value) : m_state(std::move(value)) {}

    static Checked refused(QString reason, int place = 0)
    {
        Checked c;
        c.m_state = Refusal{std::move(reason), place};
        return c;
    }
    // The refusal of another rule, carried over as it is.
    template <typename U>
    static Checked refusedAs(const Checked<U> &other)
    {
        return refused(other.reason(), other.place());
    }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T &value() const { return std::get<T>(m_state); }
    T &value() { return std::get<T>(m_state); }
    const T *operator->() const { return &value(); }

    // For a store that refuses what its rule refuses: the value, or RuleRefusal with the reason.
    const T &orThrow() const
    {
        if (!ok())
            throw RuleRefusal(reason());
        return value();
    }

    // Empty when ok().
    QString reason() const { return ok() ? QString() : std::get<Refusal>(m_state).reason; }
    int place() const { return ok() ? 0 : std::get<Refusal>(m_state).place; }
    template <typename Place>
    Place placeAs() const { return static_cast<Place>(place()); }

private:
    Checked() = default;
    struct Refusal
    {
        QString reason;
        int place = 0;
    };
    std::variant<Refusal, T> m_state;
};

using Verdict = Checked<Accepted>;
