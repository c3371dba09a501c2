// What the view tests share: the application (offscreen), the fixed font without
// antialiasing (so that glyph pixels carry the exact text colour), a recording notifier,
// and a driver that answers the modal dialogs and popup menus a view opens.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "frontend/common/FixedFont.h"
#include "tests/RecordingNotifier.h"

const FixedFont& TestFont();

// Answers, in order, each window that waits for the user (a modal dialog or a popup menu)
// while the answerer lives. A window beyond the given answers is closed and counted as
// unexpected, so that a wrong test fails instead of hanging.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget*)>;
    explicit ModalAnswerer(std::vector<Answer> a_answers);

    int Answered() const { return m_nAnswered; }
    int Unexpected() const { return m_nUnexpected; }

private:
    void Poll();

    std::vector<Answer> m_answers;
    QTimer m_timer;
    QPointer<QWidget> m_pLast;
    int m_nAnswered = 0;
    int m_nUnexpected = 0;
};

// What a dialog showed when it was answered.
struct SeenDialog {
    QString title;
    QString name;  // the value dialog's static text
    QString value; // the edit field's text when it opened
};

// Records the dialog, types a_strText into its edit field (replacing what is there) and
// clicks OK.
ModalAnswerer::Answer TypeAndAccept(const QString& a_strText, SeenDialog* a_pSeen = nullptr);
// Records the dialog and clicks Cancel.
ModalAnswerer::Answer Cancel(SeenDialog* a_pSeen = nullptr);

// The colour of a pixel of a widget's rendering.
inline QColor PixelAt(const QImage& a_image, int a_x, int a_y)
{
    return a_image.pixelColor(a_x, a_y);
}
// The background of the character cell (column, row): its top-left pixel.
QColor CellBackground(const QImage& a_image, int a_nColumn, int a_nRow);
// Whether any pixel of the cell has exactly this colour.
bool CellHasColor(const QImage& a_image, int a_nColumn, int a_nRow, const QColor& a_color);
// The centre of a character cell, in the coordinates of the widget that draws it.
QPoint CellCenter(int a_nColumn, int a_nRow);
