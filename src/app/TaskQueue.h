#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <functional>

#include "device/DeviceInfo.h"

// The rules of the task queue, without any widget: which keyboard a task is
// for, what runs while an arrival waits, what is dropped, what the user is
// told, and what did not reach a keyboard and is sent again at its model's
// next selection. The main window frames it: it queues what the views
// report, asks for the next step, and carries the step out.

// One queued task and the keyboard it was made for: the row selected when
// it was queued, and the key layer then current (a layer write writes that
// layer). A lighting write sends `lightMode` (-1: the mode the store has
// selected).
struct QueuedTask
{
    int code = 0;
    DeviceInfo target;
    int layer = 0;
    int lightMode = -1;
};

class TaskQueue
{
public:
    // Whether a code is a hot-plug notice (an arrival or a removal) rather
    // than a task for a keyboard.
    static bool isNotice(int code);

    // What the dispatcher is to do next.
    enum class StepKind {
        Rest,           // nothing to do until a task is queued
        Poll,           // nothing queued: poll the keyboard's notifications
        Arrival,        // an arrival notice: start its wait
        Removal,        // a removal notice
        FinishArrival,  // the arrival's wait is over: enumerate and select
        Run,            // carry out `task` on its keyboard
        Drop,           // `task` cannot reach its keyboard: nothing is sent
    };
    struct Step
    {
        StepKind kind = StepKind::Rest;
        QueuedTask task;
    };
    // What the window knows when it asks.
    struct Situation
    {
        bool hasDevice = false;
        bool arrivalWaiting = false;  // an arrival is in its wait
        bool arrivalDue = false;      // and its wait is over
        // The selection may not move now (a dialog or a step's message is
        // open): an arrival that is due waits.
        bool selectionHeld = false;
        DeviceInfo selected;          // type 0 without one
        bool selectedGone = false;    // its interface has gone, its removal not yet handled
    };

    void append(const QueuedTask& task);
    // A hot-plug notice of `code`. Each arrival and removal enumerates
    // everything: a notice of the same kind as the last notice still
    // waiting adds nothing.
    void appendNotice(int code);
    bool isEmpty() const { return m_tasks.isEmpty(); }
    QList<int> codes() const;
    const QList<QueuedTask>& tasks() const { return m_tasks; }
    void clear() { m_tasks.clear(); }

    // Takes the next step. The selected keyboard's tasks come before any
    // arrival or removal notice, wherever they stand (the notices keep
    // their order among themselves): a notice may move the selection, and
    // a task goes to the keyboard it was made for or nowhere. While an
    // arrival waits only tasks run; without a keyboard tasks are dropped.
    Step takeStep(const Situation& now);
    // Before the selection moves: the next task still queued, to be run or
    // dropped; false when only notices are left.
    bool takeTaskBeforeTheSelectionMoves(const Situation& now, Step& step);

    // Whether a task can still reach the keyboard it was made for: that
    // keyboard is selected and its interface has not gone.
    static bool reachesItsKeyboard(const QueuedTask& task, const Situation& now);

private:
    int firstTaskIndex() const;
    Step runOrDrop(int index, const Situation& now);

    QList<QueuedTask> m_tasks;
};

// What did not reach a keyboard: per model, the parts whose last write did
// not complete (the lighting per mode), and whether its key map may differ
// from the store (read back at the next selection). Kept in the model's own
// store through `Persist`, so that a restart keeps it. Also whether the user
// was told, once until the model is next selected.
class UnsentLedger
{
public:
    // What the program keeps on a keyboard besides its key map; none of it
    // can be read back, so what did not reach the keyboard is sent again
    // from the store. KeyMap: the keyboard may hold another key map than
    // the store.
    enum Part { Macros = 1, Lighting = 2, Settings = 4, Clock = 8, KeyMap = 16 };

    struct Entry
    {
        int parts = 0;       // Part bits (Lighting: some mode in lightModes)
        int lightModes = 0;  // bit m: lighting mode m
        bool operator==(const Entry& o) const { return parts == o.parts && lightModes == o.lightModes; }
        bool operator!=(const Entry& o) const { return !(*this == o); }
    };

    // What a change of the ledger asks the window to tell the user.
    enum class Tell {
        Nothing,
        NotSent,        // a change did not reach its keyboard (once until the next selection)
        NotNoted,       // and the store refused to keep that: it is not sent again after a restart
        NotDone,        // a reset or restore was not carried out: its keyboard has gone
        NotDoneOther,   // a reset or restore was not carried out: another keyboard is selected
    };

    // Reads and writes a model's entry in its store. `load` false: could not
    // be read (nothing more is known than what is held). `save` false: the
    // store refused it.
    struct Persist
    {
        std::function<bool(int model, Entry& entry)> load;
        std::function<bool(int model, const Entry& entry)> save;
    };
    void setPersist(Persist persist) { m_persist = std::move(persist); }

    // After a write of `part` (lighting: of mode `mode`) to `model`'s
    // keyboard. A complete one clears that part only; one that did not
    // complete marks it and the user is told once.
    Tell noteWrite(int model, int part, bool complete, int mode = -1);
    // After a key-map write or read-back: an incomplete one marks the key
    // map to be read back; `tell` whether the user learns of it.
    Tell noteKeyMap(int model, bool complete, bool tell = true);
    // A task that could not reach its keyboard. `stillConnected`: the
    // keyboard is still connected though no longer selected.
    Tell noteDropped(const QueuedTask& task, bool stillConnected);
    // A read-back that completed, or found no store to read into: the
    // key-map mark goes.
    void forgetKeyMap(int model);
    // Merges what `model`'s store keeps into what is held, once, when its
    // store is open (every other member opens the model it is given).
    void open(int model);

    // At a selection of `model` (its store open): merges what its store
    // keeps, forgets that the user was told, and returns the writes that
    // send from the store what did not reach the keyboard; the current
    // lighting mode (`currentMode`) last, as the keyboard shows the mode
    // written last.
    QVector<QueuedTask> selected(int model, int currentMode);

    Entry entry(int model) const { return m_entries.value(model); }
    bool keyMapUnsure(int model) const { return m_entries.value(model).parts & KeyMap; }

private:
    Tell mark(int model, const Entry& add, bool tell);
    bool store(int model, const Entry& next);

    QHash<int, Entry> m_entries;
    QSet<int> m_told;
    QSet<int> m_opened;  // models whose store was read
    Persist m_persist;
};
