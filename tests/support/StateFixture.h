#pragma once

// The one place that knows the program's global state and hooks, so that no
// test case leaves any of it behind for the next one.

#include <QByteArray>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

namespace ardel::test {

// Installs a global hook and puts the default back when it goes out of
// scope, also when a failing check returns from the test function early
// (so no hook is left pointing at the test function's dead locals):
//   HookGuard sleeps(&ardel::setDeviceSleepHook, [&](unsigned long ms) { ... });
template <typename Hook>
class HookGuard
{
    template <typename T>
    struct Same { using type = T; };

public:
    HookGuard(void (*set)(Hook), typename Same<Hook>::type hook) : m_set(set) { m_set(std::move(hook)); }
    ~HookGuard() { m_set(Hook{}); }

    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    void (*m_set)(Hook);
};

// Sets (or, with a null value, unsets) an environment variable and restores
// what it was when it goes out of scope.
class EnvGuard
{
public:
    EnvGuard(const char* name, const QByteArray& value);
    ~EnvGuard();

    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

// While one exists, a test expects modal dialogs and answers them itself.
// A modal dialog that opens while none exists fails the running test with
// the dialog's text and is closed (rejected), instead of waiting for an
// answer that never comes.
class DialogsExpected
{
public:
    DialogsExpected();
    ~DialogsExpected();

    DialogsExpected(const DialogsExpected&) = delete;
    DialogsExpected& operator=(const DialogsExpected&) = delete;

    static bool any();
};

// A test case's clean start: on construction and again on destruction the
// global state is reset (resetGlobalState()); a read-back that gives up
// counts its end of the program in readBackFailures instead of ending the
// test process (its message still shows: answer it).
class StateFixture
{
public:
    // Fresh: the store closed and a new empty data home (every store file
    // starts anew), the store closed again at the end. Keep: the store and
    // the data home are left as they are.
    enum class DataHome { Fresh, Keep };

    explicit StateFixture(DataHome home = DataHome::Fresh);
    ~StateFixture();

    StateFixture(const StateFixture&) = delete;
    StateFixture& operator=(const StateFixture&) = delete;

    int readBackFailures = 0;

private:
    DataHome m_home;
    // Watches for modal dialogs nobody expects (see DialogsExpected).
    std::unique_ptr<QObject> m_dialog_watch;
};

// Every piece of global state the program keeps, back to what a starting
// program has: the global state of GData (no keyboard selected, profile 1,
// layer 0, no connected keyboards, English), the virtual
// keyboard empty with the hot-plug layer's automatic sources off and the
// device manager's list rebuilt, and every hook at its default (device
// sleep, the main window's program end and wall clock, the Key tab's
// layout-file dialogs and messages, the Macro tab's recording clock).
void resetGlobalState();

} // namespace ardel::test
