/*
 * Builds a fixed-size loading window from child widgets at absolute positions and reports progress
 * as both text and a bar. A caller pushes values in through setProcess and setNote; the getters
 * read them back from the widgets, which hold the only copy. The three mouse handlers share
 * m_drag_offset and m_dragging to move the frameless window, then pass the event on to QDialog.
 */
#include "views/lcd/DownLoadLoading.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "widgets/GData.h"
#include "widgets/ProcessCtrl.h"
#include "widgets/WindowDrag.h"

DownLoadLoading::DownLoadLoading(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setPalette(QPalette(QColor(0x1e, 0x1e, 0x1e)));
    setFixedSize(395, 150);

    // Created before its siblings so that it lies at the bottom of the stacking order; made later,
    // it would cover them, since it fills the whole dialog.
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, 395, 150);
    m_background->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/img_loading_bkg.png)"));
    m_background->show();

    m_title = new QLabel(this);
    m_title->setGeometry(17, 15, 150, 20);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStyleSheet(QStringLiteral("color:#FFD9AB;"));
    m_title->setText(GData::GDataInst().GetLan(861));
    m_title->show();

    m_percentage = new QLabel(this);
    m_percentage->setGeometry(30, 60, 160, 20);
    m_percentage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_percentage->setStyleSheet(QStringLiteral("color:#969696;"));
    m_percentage->setText(QStringLiteral("Loading: 1%"));
    m_percentage->show();

    m_bar = new ProcessCtrl(this);
    // The fixed size is already set, so width() is 395 here and the bar is 335 wide, with 30
    // pixels left on both sides.
    m_bar->setGeometry(30, 80, width() - 60, 16);
    m_bar->setPixmap(QStringLiteral(":/theme/theme1/img_slider_back.png"));
    m_bar->setProcess(0);
    m_bar->show();

    m_note = new QLabel(this);
    m_note->setGeometry(30, 102, width() - 60, 40);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color:#969696;"));
    m_note->hide();
}

DownLoadLoading::~DownLoadLoading() = default;

// The value is not clamped here: 40 gives "Loading: 40%", and the same number goes to the bar.
void DownLoadLoading::setProcess(int percent)
{
    m_percentage->setText(QStringLiteral("Loading: %1%").arg(percent));
    m_bar->setProcess(percent);
}

void DownLoadLoading::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

// isVisible() also depends on the dialog, so a note set before the dialog is shown reads as empty
// until then.
QString DownLoadLoading::noteText() const
{
    return m_note->isVisible() ? m_note->text() : QString();
}

QString DownLoadLoading::percentageText() const
{
    return m_percentage->text();
}

int DownLoadLoading::barValue() const
{
    return m_bar->getProcess();
}

void DownLoadLoading::mousePressEvent(QMouseEvent* event)
{
    ardel::beginWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QDialog::mousePressEvent(event);
}

void DownLoadLoading::mouseReleaseEvent(QMouseEvent* event)
{
    ardel::endWindowDrag(m_drag_offset, m_dragging);
    QDialog::mouseReleaseEvent(event);
}

void DownLoadLoading::mouseMoveEvent(QMouseEvent* event)
{
    ardel::followWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QDialog::mouseMoveEvent(event);
}

void DownLoadLoading::keyPressEvent(QKeyEvent* event)
{
    // QDialog would hide itself on Esc while the upload goes on.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DownLoadLoading::closeEvent(QCloseEvent* event)
{
    // Only the main window closes the dialog, at the upload's end; a close
    // from the window system is refused.
    if (event->spontaneous()) {
        // A close() call made by the program is not spontaneous and goes on to QDialog.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
