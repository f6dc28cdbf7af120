#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QMutex;
class QPainter;

// One key of the keyboard picture. Owned by the picture's key list.
struct KEY_INFO
{
    int index = 0;       // key count when the key was added; never renumbered
    int key_value = 0;   // the key's own code (its factory function); unique in the picture
    int show_value = 0;  // code whose image the key shows; 256 hides the null-key mark
    QString name;        // name given by the layout; kept, not drawn
    QString desc;        // legend drawn when the key shows no image
    QString tip1;
    QString tip2;        // caption of the assigned function
    QPixmap pixmap_normal;
    QPixmap pixmap_hover;
    QRect rect;          // layout-box pixels
    bool check = false;
    bool pressed = false;
    QColor color;
};

// The Key tab's keyboard picture: the keys of the current model at their
// places, each drawn as a stretched background with the image or the legend
// of the function it holds on the current layer. A press on a key reports
// the key's code. It knows nothing of models, layers or the store.
//
// Hover and selected keys are positions in the key list. Every use of one
// checks it against the list, so a position left over from a rebuilt list
// denotes no key.
class KeyboardCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardCtrl(QWidget* parent = nullptr);
    ~KeyboardCtrl() override;

    // Set-up.
    void setKeyboardMode(int mode);
    void setNullKeyImage(QString path);
    void setKeyBkgImage(QString normal, QString hover);
    void setISOKeyBkgImage(QString normal, QString hover);

    // Key API of the layouts; none of these repaints.
    void clearAllKeys();
    void setWidthAndHeight(int width, int height);
    int addKeyItem(QString name, QString desc, int code, QRect rect, QString image);
    void setKeyLayout(int code, QString name, QString desc, QRect rect);
    void removeKeyItem(int code);
    void setISOLayout(bool iso);

    // Key tips and selection.
    void resetTipKey();
    void setTipKey(int code, QString tip1, QString tip2, int value);
    void setCurrentKeyValue(int code);
    void setAllKeyCheck(bool check);

    void setKeyCheck(int code, bool check);

    // State read-back.
    int keyCount() const { return m_keys.size(); }
    bool hasKey(int code) const { return findKey(code) >= 0; }
    int hoverIndex() const { return m_hover_index; }
    int selectedIndex() const { return m_select_index; }
    QPoint origin() const { return QPoint(m_origin_x, m_origin_y); }
    QSize layoutBox() const { return QSize(m_box_width, m_box_height); }
    bool isISOLayout() const { return m_iso_layout; }
    int keyboardMode() const { return m_mode; }

    // Resource path of the key image of a code: the ISO Enter image when
    // the ISO flag is set and both the key's own code and the shown code
    // are 40, the plain key image otherwise.
    static QString keyImagePath(int keyValue, int code, bool iso);

    // ---- part of the interface, not called by the program
    // Per-key light colours, and their painting.
    void setKeyColor(int code, QColor color);
    void setCheckKeyColor(QColor color);
    void setLightColor(QColor color);
    void setAllKeysColor(QColor color);
    void paintLightCustom();
    // The key at a list position; nullptr outside the list.
    KEY_INFO* getKeyInfo(int position);

signals:
    void signal_keyboard_mousePressKey(int key_value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool validPosition(int position) const { return position >= 0 && position < m_keys.size(); }
    int findKey(int code) const;
    void loadKeyImage(KEY_INFO* key, int code);
    void drawKeyImage(QPainter& painter, const QPixmap& image, const QRect& r);
    void drawKeyText(QPainter& painter, const KEY_INFO* key, QRect r);

    int m_origin_x = 6;
    int m_origin_y = 6;
    int m_box_width = 0;
    int m_box_height = 0;
    int m_mode = 1;
    QPixmap m_null_normal;
    QPixmap m_null_hover;
    QPixmap m_bkg_normal;
    QPixmap m_bkg_hover;
    QPixmap m_iso_bkg_normal;
    QPixmap m_iso_bkg_hover;
    QPixmap m_slice_left;
    QPixmap m_slice_middle;
    QPixmap m_slice_right;
    bool m_iso_layout = false;
    QColor m_light_color { 255, 225, 0 };
    int m_hover_index = -1;
    int m_select_index = -1;
    QVector<KEY_INFO*> m_keys;
    QMutex* m_mutex = nullptr;
};
