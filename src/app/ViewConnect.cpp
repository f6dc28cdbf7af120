/*
 * Shows a background picture with a title and two text lines, and switches these labels between
 * three states: how to connect, opening a keyboard, and access missing. The states share the same
 * labels and can follow each other in any order, so each state method sets all three texts and
 * puts the boxes into the layout it needs.
 */
#include "app/ViewConnect.h"

#include <QApplication>
#include <QLabel>

#include "app/AppIdentity.h"
#include "widgets/GData.h"
#include "widgets/DarkBackground.h"

namespace {

const QRect kSecondLine(328, 450, 600, 36);
// The second line's box and the third's below it.
const QRect kBothLines(328, 450, 600, 66);
const QRect kThirdLine(328, 480, 600, 36);
// The third line and one more below it.
const QRect kThirdLineTwice(328, 480, 600, 66);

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

    // Created before the text labels: later siblings are stacked above earlier ones, so the texts
    // stay visible over the picture.
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, 1256, 680);
    m_background->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/bkg_connect.png)"));
    m_background->show();

    m_title = makeTextLabel(this, QRect(328, 320, 600, 60));
    QFont big = QApplication::font();
    big.setPointSize(50);
    m_title->setFont(big);
    m_line2 = makeTextLabel(this, kSecondLine);
    m_line3 = makeTextLabel(this, kThirdLine);

    resetLanguage();
}

ViewConnect::~ViewConnect() = default;

// Undoes what the other two states change: setConnecting() hides the third label and makes the
// second taller and wrapping, setAccessMissing() makes the third taller.
void ViewConnect::useTwoLines()
{
    m_line2->setWordWrap(false);
    m_line2->setGeometry(kSecondLine);
    m_line3->setGeometry(kThirdLine);
    m_line3->show();
}

void ViewConnect::resetLanguage()
{
    GData& g = GData::GDataInst();
    useTwoLines();
    m_title->setText(g.GetLan(1201));
    m_line2->setText(g.GetLan(1202));
    m_line3->setText(g.GetLan(1203));
}

void ViewConnect::setConnecting()
{
    GData& g = GData::GDataInst();
    m_title->setText(g.GetLan(1208));
    // Longer than one line in every language: it wraps within the room of
    // both lines, the third being empty meanwhile.
    m_line3->setText(QString());
    m_line3->hide();
    // From y 450 this box reaches down to 516, the same bottom edge as the third line's (480 +
    // 36).
    m_line2->setGeometry(kBothLines);
    m_line2->setWordWrap(true);
    m_line2->setText(g.GetLan(1209));
}

void ViewConnect::setAccessMissing()
{
    GData& g = GData::GDataInst();
    // Has to come before the third line gets its taller box below, because it sets that label back
    // to one line.
    useTwoLines();
    m_title->setText(g.GetLan(1282));
    m_line2->setText(g.GetLan(1271));
    // The rule's path and the steps after it: two lines.
    m_line3->setGeometry(kThirdLineTwice);
    m_line3->setText(g.GetLan(1272).arg(ardel::udevRulePath()));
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
