#include "app/ViewConnect.h"

#include <QApplication>
#include <QLabel>

#include "widgets/GData.h"
#include "widgets/DarkBackground.h"

namespace {

QLabel* makeTextLabel(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color:#FFFFFF;"));
    label->setFont(QApplication::font());
    label->show();
    return label;
}

} // namespace

ViewConnect::ViewConnect(QWidget* parent)
    : QWidget(parent)
{
    ardel::fillDarkBackground(this);

    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, 1256, 680);
    m_background->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/bkg_connect.png)"));
    m_background->show();

    m_title = makeTextLabel(this, QRect(328, 320, 600, 60));
    QFont big = QApplication::font();
    big.setPointSize(50);
    m_title->setFont(big);
    m_line2 = makeTextLabel(this, QRect(328, 450, 600, 36));
    m_line3 = makeTextLabel(this, QRect(328, 480, 600, 36));

    resetLanguage();
}

ViewConnect::~ViewConnect() = default;

void ViewConnect::resetLanguage()
{
    GData& g = GData::GDataInst();
    m_title->setText(g.GetLan(1201));
    m_line2->setText(g.GetLan(1202));
    m_line3->setText(g.GetLan(1203));
}

void ViewConnect::setConnecting()
{
    GData& g = GData::GDataInst();
    m_title->setText(g.GetLan(1208));
    m_line2->setText(g.GetLan(1209));
    m_line3->setText(QString());
}

QString ViewConnect::titleText() const
{
    return m_title->text();
}

QString ViewConnect::secondLineText() const
{
    return m_line2->text();
}

QString ViewConnect::thirdLineText() const
{
    return m_line3->text();
}
