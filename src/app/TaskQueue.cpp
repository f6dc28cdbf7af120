/*
 * Decides, without touching a widget or a keyboard, what the dispatcher does next and what is
 * still owed to each keyboard model. TaskQueue keeps tasks and hot-plug notices in one list;
 * takeStep picks an entry, removes it and labels it for the caller to carry out. UnsentLedger
 * keeps bit masks per model: failed writes and dropped tasks set bits, completed writes clear
 * them, and a selection turns what is left into new tasks. Its changes go through store, which
 * updates memory first and then the model's saved entry.
 */
#include "app/TaskQueue.h"

#include "widgets/TaskCodes.h"

// ---------------------------------------------------------------------------
// TaskQueue

bool TaskQueue::isNotice(int code)
{
    return code == TaskCode::DeviceAdd || code == TaskCode::DeviceRemove;
}

void TaskQueue::append(const QueuedTask& task)
{
    m_tasks.append(task);
}

void TaskQueue::appendNotice(int code)
{
    // Tasks in between are skipped; only the newest notice counts. With an arrival and then a task
    // queued, another arrival adds nothing, but after an arrival and a removal it is appended,
    // since the state changed in between.
    for (int i = m_tasks.size() - 1; i >= 0; --i) {
        const int queued = m_tasks.at(i).code;
        if (!isNotice(queued))
            continue;
        if (queued == code)
            return;
        break;
    }
    QueuedTask notice;
    notice.code = code;
    m_tasks.append(notice);
}

QList<int> TaskQueue::codes() const
{
    QList<int> out;
    for (const QueuedTask& task : m_tasks)
        out.append(task.code);
    return out;
}

int TaskQueue::firstTaskIndex() const
{
    for (int i = 0; i < m_tasks.size(); ++i) {
        if (!isNotice(m_tasks.at(i).code))
            return i;
    }
    return -1;
}

bool TaskQueue::reachesItsKeyboard(const QueuedTask& task, const Situation& now)
{
    return now.hasDevice && task.target.type != 0 && sameKeyboard(now.selected, task.target)
        && !now.selectedGone;
}

// The index must be valid. The task leaves the queue either way, so a dropped one is not offered
// again.
TaskQueue::Step TaskQueue::runOrDrop(int index, const Situation& now)
{
    Step step;
    step.task = m_tasks.takeAt(index);
    step.kind = reachesItsKeyboard(step.task, now) ? StepKind::Run : StepKind::Drop;
    return step;
}

TaskQueue::Step TaskQueue::takeStep(const Situation& now)
{
    Step step;
    if (now.arrivalWaiting) {
        // The arriving keyboard settles; the selected keyboard's tasks go on
        // meanwhile, and once the wait is over the arrival finishes unless
        // the selection is held.
        if (now.arrivalDue && !now.selectionHeld) {
            step.kind = StepKind::FinishArrival;
            return step;
        }
        const int index = firstTaskIndex();
        // The step is still Rest here: notices queued during the wait stay where they are until it
        // is over.
        if (index < 0)
            return step;
        return runOrDrop(index, now);
    }
    if (m_tasks.isEmpty()) {
        step.kind = now.hasDevice ? StepKind::Poll : StepKind::Rest;
        return step;
    }
    const int index = firstTaskIndex();
    // With a keyboard, a task overtakes the notices ahead of it. Without one it would only be
    // dropped, so that happens just when it is at the front; in a queue of arrival, then task, the
    // arrival is taken first and may bring the task's keyboard back.
    if (index >= 0 && (index == 0 || now.hasDevice))
        return runOrDrop(index, now);
    // The front entry must be a notice here, so a code other than DeviceAdd can only be a removal.
    step.task = m_tasks.takeFirst();
    step.kind = step.task.code == TaskCode::DeviceAdd ? StepKind::Arrival : StepKind::Removal;
    return step;
}

// Call it repeatedly until it returns false; `step` is then left unchanged.
bool TaskQueue::takeTaskBeforeTheSelectionMoves(const Situation& now, Step& step)
{
    const int index = firstTaskIndex();
    if (index < 0)
        return false;
    step = runOrDrop(index, now);
    return true;
}

// ---------------------------------------------------------------------------
// UnsentLedger

namespace {

// The task that sends each part from the store, in the order they are sent
// again.
struct PartTask
{
    int part;
    int task;
};
constexpr PartTask kPartTasks[] = {
    {UnsentLedger::Macros, TaskCode::MacroData},
    {UnsentLedger::Lighting, TaskCode::LightMode},
    {UnsentLedger::Settings, TaskCode::KeyboardData},
    {UnsentLedger::Clock, TaskCode::TimeSync},
};

// Modes 0 to 30 fit in an int without shifting into its sign bit.
constexpr int kLightModeBits = 31;

// Mode 3 gives 8; a mode outside the range, such as -1, gives 0 and so marks or clears no mode.
int modeBit(int mode)
{
    return mode >= 0 && mode < kLightModeBits ? 1 << mode : 0;
}

} // namespace

bool UnsentLedger::store(int model, const Entry& next)
{
    open(model);
    if (m_entries.value(model) == next)
        return true;
    // An empty entry leaves the hash but is still passed to `save`, so that the saved marks are
    // cleared too.
    if (next == Entry())
        m_entries.remove(model);
    else
        m_entries.insert(model, next);
    return !m_persist.save || m_persist.save(model, next);
}

void UnsentLedger::open(int model)
{
    if (model == 0 || m_opened.contains(model) || !m_persist.load)
        return;
    Entry kept;
    if (!m_persist.load(model, kept))
        return;
    // Set only after a successful load, so a store that could not be read is tried again at the
    // next call.
    m_opened.insert(model);
    Entry& held = m_entries[model];
    // Marks made before the store could be read are joined with the saved ones, not replaced: held
    // parts 1 and saved parts 4 give 5.
    held.parts |= kept.parts;
    held.lightModes |= kept.lightModes;
    if (held == Entry())
        m_entries.remove(model);
}

UnsentLedger::Tell UnsentLedger::mark(int model, const Entry& add, bool tell)
{
    if (model == 0)
        return Tell::Nothing;
    open(model);
    Entry next = m_entries.value(model);
    next.parts |= add.parts;
    next.lightModes |= add.lightModes;
    const bool kept = store(model, next);
    // The mark is stored even when the user is not told, and a silent one does not use up the
    // single message.
    if (!tell || m_told.contains(model))
        return Tell::Nothing;
    m_told.insert(model);
    return kept ? Tell::NotSent : Tell::NotNoted;
}

UnsentLedger::Tell UnsentLedger::noteWrite(int model, int part, bool complete, int mode)
{
    if (model == 0)
        return Tell::Nothing;
    if (!complete) {
        Entry add;
        add.parts = part;
        if (part == Lighting)
            add.lightModes = modeBit(mode);
        return mark(model, add, true);
    }
    open(model);
    Entry next = m_entries.value(model);
    if (part == Lighting) {
        // Only the mode that was written: another mode's failed write is
        // still to be sent.
        next.lightModes &= ~modeBit(mode);
        if (next.lightModes == 0)
            next.parts &= ~int(Lighting);
    } else {
        next.parts &= ~part;
    }
    // A mark the store could not clear only sends that part once more.
    store(model, next);
    return Tell::Nothing;
}

UnsentLedger::Tell UnsentLedger::noteKeyMap(int model, bool complete, bool tell)
{
    // A complete write leaves an earlier mark standing; forgetKeyMap is what removes it.
    if (complete)
        return Tell::Nothing;
    Entry add;
    add.parts = KeyMap;
    return mark(model, add, tell);
}

void UnsentLedger::forgetKeyMap(int model)
{
    if (model == 0)
        return;
    open(model);
    Entry next = m_entries.value(model);
    next.parts &= ~int(KeyMap);
    store(model, next);
}

UnsentLedger::Tell UnsentLedger::noteDropped(const QueuedTask& task, bool stillConnected)
{
    // These leave no mark, so they are not repeated at a later selection, and they are reported
    // each time, outside the once-per-selection rule.
    if (task.code == TaskCode::ResetKeyboard || task.code == TaskCode::RestoreFactory)
        return stillConnected ? Tell::NotDoneOther : Tell::NotDone;
    Entry add;
    switch (task.code) {
    case TaskCode::KeyCustomData: add.parts = KeyMap; break;
    // A layout load writes the macros and the key map.
    case TaskCode::LoadLayout: add.parts = KeyMap | Macros; break;
    case TaskCode::MacroData: add.parts = Macros; break;
    case TaskCode::LightMode:
        add.parts = Lighting;
        add.lightModes = modeBit(task.lightMode);
        break;
    case TaskCode::KeyboardData: add.parts = Settings; break;
    case TaskCode::TimeSync: add.parts = Clock; break;
    default: return Tell::Nothing;
    }
    return mark(task.target.type, add, true);
}

// The marks stay set until noteWrite reports each write complete, so an interrupted resend is made
// again. KeyMap has no row in the table and yields no task. The target is not filled in here, and
// reachesItsKeyboard refuses a task whose target type is 0.
QVector<QueuedTask> UnsentLedger::selected(int model, int currentMode)
{
    m_told.remove(model);
    open(model);
    const Entry e = m_entries.value(model);
    QVector<QueuedTask> out;
    for (const PartTask& p : kPartTasks) {
        if (!(e.parts & p.part))
            continue;
        QueuedTask task;
        task.code = p.task;
        if (p.part == Lighting) {
            for (int mode = 0; mode < kLightModeBits; ++mode) {
                // With modes 1 and 2 marked and mode 1 current, mode 2 is sent here and mode 1
                // after the loop.
                if ((e.lightModes & modeBit(mode)) && mode != currentMode) {
                    task.lightMode = mode;
                    out.append(task);
                }
            }
            // Sent even when its own bit is clear, because the writes before it may have changed
            // the mode the keyboard shows.
            task.lightMode = currentMode;
        }
        out.append(task);
    }
    return out;
}
