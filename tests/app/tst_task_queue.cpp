// The task queue's rules and its ledger of what did not reach a keyboard,
// without a window: {queue contents} x {arrival, removal, selection move} ->
// what runs, what is dropped, what is told; and what is kept, cleared and
// sent again.

#include <QtTest/QtTest>

#include "TestMain.h"
#include "app/TaskQueue.h"
#include "device/SupportedModels.h"
#include "widgets/TaskCodes.h"

namespace {

DeviceInfo keyboard(int type)
{
    const SupportedModel* model = supportedModelByType(type);
    DeviceInfo row;
    row.type = type;
    row.vid = model->vid;
    row.pid = model->pid;
    row.product = QString::fromUtf8(model->product);
    return row;
}

// A queue written as text: "Ardel100:11" a task for a keyboard, "+Ardel80"
// an arrival notice, "-Ardel80" a removal notice.
QueuedTask parse(const QString& item)
{
    const QHash<QString, int> models = {{"Ardel100", ModelType::Ardel100},
                                        {"Ardel80", ModelType::Ardel80},
                                        {"Ardel65V2", ModelType::Ardel65V2}};
    QueuedTask task;
    if (item.startsWith('+') || item.startsWith('-')) {
        task.code = item.startsWith('+') ? TaskCode::DeviceAdd : TaskCode::DeviceRemove;
        return task;
    }
    const QStringList parts = item.split(':');
    task.target = keyboard(models.value(parts[0]));
    task.code = parts[1].toInt();
    return task;
}

QString describe(const TaskQueue::Step& step)
{
    switch (step.kind) {
    case TaskQueue::StepKind::Rest: return QStringLiteral("rest");
    case TaskQueue::StepKind::Poll: return QStringLiteral("poll");
    case TaskQueue::StepKind::Arrival: return QStringLiteral("arrival");
    case TaskQueue::StepKind::Removal: return QStringLiteral("removal");
    case TaskQueue::StepKind::FinishArrival: return QStringLiteral("finish arrival");
    case TaskQueue::StepKind::Run: return QStringLiteral("run %1").arg(step.task.code);
    case TaskQueue::StepKind::Drop: return QStringLiteral("drop %1").arg(step.task.code);
    }
    return QString();
}

// Ledger of one test with a store that keeps entries, or refuses them.
struct Store
{
    QHash<int, UnsentLedger::Entry> kept;
    bool refuses = false;
    bool unreadable = false;
    int writes = 0;

    UnsentLedger::Persist persist()
    {
        return {[this](int model, UnsentLedger::Entry& e) {
                    if (unreadable)
                        return false;
                    e = kept.value(model);
                    return true;
                },
                [this](int model, const UnsentLedger::Entry& e) {
                    ++writes;
                    if (refuses)
                        return false;
                    kept.insert(model, e);
                    return true;
                }};
    }
};

QStringList codesOf(const QVector<QueuedTask>& tasks)
{
    QStringList out;
    for (const QueuedTask& t : tasks)
        out << (t.code == TaskCode::LightMode ? QStringLiteral("9/%1").arg(t.lightMode) : QString::number(t.code));
    return out;
}

} // namespace

class TestTaskQueue : public QObject
{
    Q_OBJECT
private slots:
    // Steps taken one after another until the queue rests, the Ardel100
    // selected; `event` is what happens meanwhile: "arrival waiting" (an
    // arrival in its wait), "arrival due" (its wait over), "due, held" (over,
    // with a dialog open), "gone" (the Ardel100's interface went), "none"
    // (no keyboard left), "moves" (the selection moves: what runs first).
    void stepsTaken_data()
    {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("steps");
        const QString own = QStringLiteral("Ardel100:");
        QTest::newRow("empty") << QStringList() << "" << QStringList{"poll"};
        QTest::newRow("in order") << QStringList{own + "11", own + "9"} << ""
                                  << QStringList{"run 11", "run 9", "poll"};
        QTest::newRow("a task behind an arrival runs first")
            << QStringList{"+Ardel80", own + "11"} << "" << QStringList{"run 11", "arrival", "poll"};
        QTest::newRow("a task behind two notices runs first")
            << QStringList{"+Ardel80", "-Ardel65V2", own + "5", "+Ardel65V2", own + "11"} << ""
            << QStringList{"run 5", "run 11", "arrival", "removal", "arrival", "poll"};
        QTest::newRow("another keyboard's task is dropped")
            << QStringList{"Ardel80:11", own + "9"} << "" << QStringList{"drop 11", "run 9", "poll"};
        QTest::newRow("arrival waiting: tasks behind a second arrival run")
            << QStringList{"+Ardel65V2", own + "11"} << "arrival waiting" << QStringList{"run 11", "rest"};
        QTest::newRow("arrival waiting: a notice alone waits")
            << QStringList{"-Ardel65V2"} << "arrival waiting" << QStringList{"rest"};
        QTest::newRow("arrival due: it finishes") << QStringList{own + "11"} << "arrival due"
                                                  << QStringList{"finish arrival"};
        QTest::newRow("arrival due, dialog open: tasks run, the arrival waits")
            << QStringList{own + "11", "+Ardel65V2"} << "due, held" << QStringList{"run 11", "rest"};
        QTest::newRow("keyboard gone: its tasks are dropped, the removal follows")
            << QStringList{"-Ardel100", own + "5", own + "4"} << "gone"
            << QStringList{"drop 5", "drop 4", "removal", "poll"};
        QTest::newRow("no keyboard: tasks dropped, notices in order")
            << QStringList{own + "11", "+Ardel80", own + "9"} << "none"
            << QStringList{"drop 11", "arrival", "drop 9", "rest"};
        QTest::newRow("selection moves: every task first, notices stay")
            << QStringList{"+Ardel80", own + "5", "-Ardel65V2", own + "11", "Ardel80:9"} << "moves"
            << QStringList{"run 5", "run 11", "drop 9"};
    }

    void stepsTaken()
    {
        QFETCH(QStringList, queue);
        QFETCH(QString, event);
        QFETCH(QStringList, steps);
        TaskQueue q;
        for (const QString& item : queue) {
            const QueuedTask t = parse(item);
            if (TaskQueue::isNotice(t.code))
                q.appendNotice(t.code);
            else
                q.append(t);
        }
        TaskQueue::Situation now;
        now.hasDevice = event != QLatin1String("none");
        now.selected = now.hasDevice ? keyboard(ModelType::Ardel100) : DeviceInfo();
        now.arrivalWaiting = event.startsWith(QLatin1String("arrival")) || event.startsWith(QLatin1String("due"));
        now.arrivalDue = event == QLatin1String("arrival due") || event == QLatin1String("due, held");
        now.selectionHeld = event == QLatin1String("due, held");
        now.selectedGone = event == QLatin1String("gone");
        QStringList taken;
        if (event == QLatin1String("moves")) {
            TaskQueue::Step step;
            while (q.takeTaskBeforeTheSelectionMoves(now, step))
                taken << describe(step);
            QCOMPARE(taken, steps);
            // The notices are left, in their order.
            QCOMPARE(q.codes(), QList<int>({TaskCode::DeviceAdd, TaskCode::DeviceRemove}));
            return;
        }
        for (int i = 0; i < 20; ++i) {
            const TaskQueue::Step step = q.takeStep(now);
            taken << describe(step);
            if (step.kind == TaskQueue::StepKind::Rest || step.kind == TaskQueue::StepKind::Poll
                || step.kind == TaskQueue::StepKind::FinishArrival)
                break;
        }
        QCOMPARE(taken, steps);
    }

    // A notice of the same kind as the last waiting one adds nothing.
    void noticesCoalesce()
    {
        TaskQueue q;
        q.appendNotice(TaskCode::DeviceRemove);
        q.append(parse(QStringLiteral("Ardel100:11")));
        q.appendNotice(TaskCode::DeviceRemove);
        QCOMPARE(q.codes(), QList<int>({TaskCode::DeviceRemove, TaskCode::KeyboardData}));
        q.appendNotice(TaskCode::DeviceAdd);
        q.appendNotice(TaskCode::DeviceRemove);
        QCOMPARE(q.codes(), QList<int>({TaskCode::DeviceRemove, TaskCode::KeyboardData, TaskCode::DeviceAdd,
                                        TaskCode::DeviceRemove}));
    }

    // A dropped task: what is told and what is kept for the next selection.
    void droppedTasks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("stillConnected");
        QTest::addColumn<int>("told");
        QTest::addColumn<int>("parts");
        using T = UnsentLedger::Tell;
        QTest::newRow("key assignment") << int(TaskCode::KeyCustomData) << false << int(T::NotSent)
                                        << int(UnsentLedger::KeyMap);
        QTest::newRow("layout load: key map and macros")
            << int(TaskCode::LoadLayout) << false << int(T::NotSent) << int(UnsentLedger::KeyMap | UnsentLedger::Macros);
        QTest::newRow("macros") << int(TaskCode::MacroData) << false << int(T::NotSent) << int(UnsentLedger::Macros);
        QTest::newRow("lighting") << int(TaskCode::LightMode) << false << int(T::NotSent)
                                  << int(UnsentLedger::Lighting);
        QTest::newRow("settings") << int(TaskCode::KeyboardData) << false << int(T::NotSent)
                                  << int(UnsentLedger::Settings);
        QTest::newRow("clock") << int(TaskCode::TimeSync) << false << int(T::NotSent) << int(UnsentLedger::Clock);
        QTest::newRow("reset, keyboard gone") << int(TaskCode::ResetKeyboard) << false << int(T::NotDone) << 0;
        QTest::newRow("restore, another selected") << int(TaskCode::RestoreFactory) << true << int(T::NotDoneOther)
                                                   << 0;
    }

    void droppedTasks()
    {
        QFETCH(int, code);
        QFETCH(bool, stillConnected);
        QFETCH(int, told);
        QFETCH(int, parts);
        Store store;
        UnsentLedger ledger;
        ledger.setPersist(store.persist());
        QueuedTask task;
        task.code = code;
        task.target = keyboard(ModelType::Ardel100);
        task.lightMode = 3;
        QCOMPARE(int(ledger.noteDropped(task, stillConnected)), told);
        QCOMPARE(ledger.entry(ModelType::Ardel100).parts, parts);
        QCOMPARE(store.kept.value(ModelType::Ardel100).parts, parts);
        if (code == TaskCode::LightMode)
            QCOMPARE(ledger.entry(ModelType::Ardel100).lightModes, 1 << 3);
        // Told once until the model is selected again.
        QCOMPARE(ledger.noteDropped(task, stillConnected),
                 parts ? UnsentLedger::Tell::Nothing : UnsentLedger::Tell(told));
    }

    // Per part and per lighting mode: a completed write clears only what it
    // sent; a completed re-send clears its mark.
    void writesClearOnlyWhatTheySent()
    {
        Store store;
        UnsentLedger ledger;
        ledger.setPersist(store.persist());
        const int m = ModelType::Ardel100;
        QCOMPARE(ledger.noteWrite(m, UnsentLedger::Lighting, false, 2), UnsentLedger::Tell::NotSent);
        QCOMPARE(ledger.noteWrite(m, UnsentLedger::Macros, false), UnsentLedger::Tell::Nothing);
        ledger.noteWrite(m, UnsentLedger::Lighting, true, 3);
        ledger.noteWrite(m, UnsentLedger::Settings, true);
        QCOMPARE(ledger.entry(m).parts, int(UnsentLedger::Lighting | UnsentLedger::Macros));
        QCOMPARE(ledger.entry(m).lightModes, 1 << 2);
        // At the next selection: the macros, mode 2, then the current mode 3
        // last (the keyboard shows the mode written last).
        QCOMPARE(codesOf(ledger.selected(m, 3)), QStringList({"7", "9/2", "9/3"}));
        ledger.noteWrite(m, UnsentLedger::Macros, true);
        ledger.noteWrite(m, UnsentLedger::Lighting, true, 2);
        ledger.noteWrite(m, UnsentLedger::Lighting, true, 3);
        QCOMPARE(ledger.entry(m), UnsentLedger::Entry());
        QCOMPARE(store.kept.value(m), UnsentLedger::Entry());
        QVERIFY(ledger.selected(m, 3).isEmpty());
        // Told again after the selection.
        QCOMPARE(ledger.noteWrite(m, UnsentLedger::Clock, false), UnsentLedger::Tell::NotSent);
    }

    // What a store keeps comes back in a new ledger (a restart); a store
    // that refuses the mark is told as such; an unreadable one adds nothing.
    void keptAcrossARestart()
    {
        Store store;
        const int m = ModelType::Ardel100;
        {
            UnsentLedger ledger;
            ledger.setPersist(store.persist());
            ledger.noteWrite(m, UnsentLedger::Lighting, false, 1);
            ledger.noteKeyMap(m, false);
        }
        UnsentLedger restarted;
        restarted.setPersist(store.persist());
        QCOMPARE(codesOf(restarted.selected(m, 4)), QStringList({"9/1", "9/4"}));
        QVERIFY(restarted.keyMapUnsure(m));
        restarted.forgetKeyMap(m);
        QCOMPARE(store.kept.value(m).parts, int(UnsentLedger::Lighting));

        Store refusing;
        refusing.refuses = true;
        UnsentLedger ledger;
        ledger.setPersist(refusing.persist());
        QCOMPARE(ledger.noteWrite(m, UnsentLedger::Settings, false), UnsentLedger::Tell::NotNoted);
        // Still sent again while the program runs.
        QCOMPARE(codesOf(ledger.selected(m, 0)), QStringList({"11"}));

        Store unreadable;
        unreadable.unreadable = true;
        UnsentLedger blind;
        blind.setPersist(unreadable.persist());
        QVERIFY(blind.selected(m, 0).isEmpty());
    }
};

ARDEL_TEST_MAIN(TestTaskQueue)
#include "tst_task_queue.moc"
