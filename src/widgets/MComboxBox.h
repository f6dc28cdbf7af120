#pragma once

#include <QColor>
#include <QComboBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <QStyledItemDelegate>

class NinePatchPainter;

// Item delegate of the popup list that gives every item one alignment.
class AlignDelegate : public QStyledItemDelegate
{
public:
    AlignDelegate(Qt::Alignment alignment, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_alignment;
};

// Proxy style that centres every item text it draws. It draws through a
// base style of its own, made from the same style factory key as the style
// it stands in for, and so never takes over or deletes a style it did not
// create.
class AlignComboBoxProxy : public QProxyStyle
{
public:
    explicit AlignComboBoxProxy(QStyle* wrapped);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

namespace ardel {
// The dark sheet every combo box of the program wears: a dark box and popup
// list with light-orange hover and selection.
extern const char kDarkComboStyleSheet[];
} // namespace ardel

// The program's drop-down list: the closed box is painted from a four-frame
// skin stretched by nine-patch painters with the current text over it; the
// popup list is styled dark with light-orange hover and selection.
class MComboxBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MComboxBox(QWidget* parent = nullptr);
    ~MComboxBox() override;

    void setDefaultStyleSheet();
    void setPixmap(QString path, int corner);
    void setTextAligment(Qt::Alignment alignment);
    void setColor(QColor normal, QColor hover, QColor pressed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_frames[4];
    QColor m_colors[4];
    int m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_state = 0;
    bool m_hover = false;
    int m_corner = 0;
    NinePatchPainter* m_painters[4] = { nullptr, nullptr, nullptr, nullptr };
    // The proxy styles this box made; it deletes them itself.
    QList<AlignComboBoxProxy*> m_proxies;
};
