#include "widgets/StoreMessage.h"

#include "store/DataFolder.h"
#include "store/DeviceDB.h"
#include "widgets/GData.h"
#include "widgets/UIMessageBox.h"

namespace ardel {

namespace {

constexpr int kTextTitle = 1230;

} // namespace

QString storeRefusedText(int text)
{
    QString path;
    DeviceDB::getDBInst()->fileProblem(&path);
    return GData::GDataInst().GetLan(text).arg(shownPath(path));
}

void tellStoreRefused(QWidget* parent, int text)
{
    UIMessageBox box(parent);
    box.setMsgInfo(storeRefusedText(text), GData::GDataInst().GetLan(kTextTitle), 1);
    box.exec();
}

} // namespace ardel
