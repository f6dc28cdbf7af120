// The main window's device sequences: each one runs on the GUI thread and
// hands the work to the keyboard link.

#include "app/MainWindow.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdlib>

#include "widgets/GData.h"
#include "app/AppIdentity.h"
#include "app/Startup.h"
#include "app/ThreadTask.h"
#include "app/ViewConnect.h"
#include "device/DeviceComm.h"
#include "device/DeviceSequences.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"
#include "widgets/StoreMessage.h"
#include "widgets/UIMessageBox.h"

namespace {

constexpr int kTextStoreTitle = 1230;
constexpr int kTextKeyMapNotStored = 1301;

MainWindow::ProgramEnd& programEnd()
{
    static MainWindow::ProgramEnd end;
    return end;
}

} // namespace

void MainWindow::setProgramEndHook(ProgramEnd end)
{
    programEnd() = std::move(end);
}

void MainWindow::GetDefaultKeyLayout()
{
    // The read-back blocks the GUI thread and may end the program. The
    // ticker is stopped for its duration (ticks would only pile up behind
    // it), and a running upload is let finish first, so that when the
    // read-back gives up no other thread is left running into the end.
    const bool ticking = tickerRunning();
    if (ticking)
        m_thread_task->stopThread();
    if (m_thread_task2)
        m_thread_task2->stopThread();
    // The store is looked at before anything is read into it; a store that
    // cannot be read gets nothing.
    const int model = GData::GDataInst().m_device_type;
    if (!checkStore()) {
        m_ledger.forgetKeyMap(model);
        if (ticking)
            m_thread_task->startThread();
        return;
    }
    const DeviceSequences::ReadBack result = DeviceSequences::GetDefaultKeyLayout();
    // A keyboard unplugged during the read-back is not synchronised: the
    // next selection of its model reads it back again. Its removal comes as
    // any removal does.
    // One whose key map the store refused is not either: the store keeps
    // the key map it had, which the Key tab shows, and the user is told.
    if (result == DeviceSequences::ReadBack::Gone || result == DeviceSequences::ReadBack::NotStored)
        m_ledger.noteKeyMap(model, false, false);
    else
        m_ledger.forgetKeyMap(model);
    if (result == DeviceSequences::ReadBack::NotStored)
        showMessage(ardel::storeRefusedText(kTextKeyMapNotStored), GData::GDataInst().GetLan(kTextStoreTitle));
    if (result == DeviceSequences::ReadBack::Failed) {
        QMessageBox::information(this, QStringLiteral("data synchronization"),
                                 QStringLiteral("Data synchronization failed, please reopen the software"),
                                 QMessageBox::Ok);
        const ProgramEnd& end = programEnd();
        if (!end)
            std::exit(0);
        end();
    }
    if (ticking)
        m_thread_task->startThread();
}

bool MainWindow::checkStore()
{
    DeviceDB* db = DeviceDB::getDBInst();
    QString path;
    GData& g = GData::GDataInst();
    const QString title = g.GetLan(1230);
    switch (db->fileProblem(&path)) {
    case DeviceDB::FileProblem::None:
        return true;
    case DeviceDB::FileProblem::NotWritable:
        // A file that exists is read; what cannot be stored is lost.
        showMessage(g.GetLan(1233).arg(ardel::shownPath(path)), title);
        return QFileInfo(path).isFile();
    case DeviceDB::FileProblem::NotAFile:
        // Nothing to read back into.
        showMessage(g.GetLan(1275).arg(ardel::shownPath(path)), title);
        return false;
    case DeviceDB::FileProblem::CannotCreate: {
        // A file standing where the data folder belongs is told as such.
        const bool fileInTheWay = QFileInfo::exists(path) && !QFileInfo(path).isDir();
        showMessage(g.GetLan(fileInTheWay ? 1283 : 1276).arg(ardel::shownPath(path)), title);
        return false;
    }
    case DeviceDB::FileProblem::Locked:
        showMessage(g.GetLan(1232).arg(ardel::shownPath(path)), title);
        return false;
    case DeviceDB::FileProblem::Damaged:
        break;
    }
    if (!askQuestion(g.GetLan(1231).arg(ardel::shownPath(path)), title))
        return false;

    // Renamed beside itself, never deleted, and a fresh store opened.
    const bool moved = db->moveFileAside(path, QString::fromUtf8(modelDatabase(g.m_device_type)));
    if (!moved) {
        showMessage(g.GetLan(1234).arg(ardel::shownPath(path)), title);
        return false;
    }
    return db->fileProblem() == DeviceDB::FileProblem::None;
}

void MainWindow::tellMissingAccess()
{
    const QVector<DeviceComm::DeniedInterface> denied = DeviceComm::GetInst()->deniedInterfaces();
    // A node by its path and identity: plugged in anew, it is another one.
    auto keyOf = [](const DeviceComm::DeniedInterface& node) {
        return node.path + '#' + QByteArray::number(node.identity);
    };
    QSet<QByteArray> current;
    for (const DeviceComm::DeniedInterface& node : denied)
        current.insert(keyOf(node));
    // A node that has gone is told of again when it comes back.
    m_access_told.intersect(current);
    if (denied.isEmpty())
        return;
    if (!m_has_device)
        m_view_connect->setAccessMissing();
    GData& g = GData::GDataInst();
    for (const DeviceComm::DeniedInterface& node : denied) {
        const QByteArray key = keyOf(node);
        if (m_access_told.contains(key))
            continue;
        m_access_told.insert(key);
        showMessage(g.GetLan(1270).arg(QString::fromLocal8Bit(node.path), ardel::udevRulePath()), g.GetLan(1273));
    }
}

bool MainWindow::askQuestion(const QString& text, const QString& title)
{
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(text, title, 2);
    const int result = box->exec();
    delete box;
    return result == 1;
}

bool MainWindow::SetCustomMacroData()
{
    const GData& g = GData::GDataInst();
    return DeviceSequences::SetCustomMacroData(g.m_profile, g.m_key_layer);
}

bool MainWindow::ResetCustomMacroData()
{
    return DeviceSequences::ResetCustomMacroData(GData::GDataInst().m_profile);
}

bool MainWindow::SetMacroData()
{
    return DeviceSequences::SetMacroData();
}

bool MainWindow::SetLightModeData()
{
    return DeviceSequences::SetLightModeData();
}

bool MainWindow::SetKeyboardData()
{
    return DeviceSequences::SetKeyboardData();
}
