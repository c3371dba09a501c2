/*
 * Sets up one offscreen QApplication for the whole test run and gives the view tests shared
 * helpers: a font without antialiasing, a timer-driven answerer for modal dialogs and popup menus,
 * and pixel probes addressed by character cell. ModalAnswerer polls every 5 ms from whatever event
 * loop is running, including the nested loop of a dialog's exec, so it can answer a window while
 * the test is blocked on it. The answers built by TypeAndAccept and Cancel first record what the
 * dialog showed and then press its buttons. The cell helpers scale column and row by TestFont's
 * charWidth and lineHeight, so they assume the view draws with that font.
 */
#include "frontend/views/tests/ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "frontend/views/ValueInput.h"

namespace {

// The offscreen platform's notes about what it cannot do (raise, keyboard grabs) say
// nothing about the views; everything else is passed on.
void QuietOffscreenNotes(QtMsgType a_type, const QMessageLogContext& a_context, const QString& a_strMessage)
{
    if (a_strMessage.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(a_type, a_context, a_strMessage);
}

class ViewsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Overwrite flag 0 lets a QT_QPA_PLATFORM already set in the environment win. This must
        // run before the QApplication is built, because the platform is chosen then.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Installed before the application exists so that notes printed during its construction
        // are filtered as well.
        qInstallMessageHandler(&QuietOffscreenNotes);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // argc and argv are members because QApplication keeps references to them for its whole life;
    // locals in SetUp would dangle.
    int m_argc = 1;
    char m_name[16] = "fe_views_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Registered during static initialisation, so gtest (which takes ownership) runs SetUp before any
// test.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ViewsEnvironment);

void Record(QWidget* a_dialog, SeenDialog* a_pSeen)
{
    if (a_pSeen == nullptr) return;
    a_pSeen->title = a_dialog->windowTitle();
    a_pSeen->name.clear();
    // The value dialog's static text is the label that is not the hint.
    for (const QLabel* label : a_dialog->findChildren<QLabel*>()) {
        // When there are several labels besides the hint, the last one found wins.
        if (label->text() != QString::fromLatin1(VALUE_TEXT_HINT)) a_pSeen->name = label->text();
    }
    const QLineEdit* edit = a_dialog->findChild<QLineEdit*>();
    a_pSeen->value = edit != nullptr ? edit->text() : QString();
}

void ClickButton(QWidget* a_dialog, QDialogButtonBox::StandardButton a_button)
{
    QDialogButtonBox* box = a_dialog->findChild<QDialogButtonBox*>();
    // A failed ASSERT returns only from this helper; the failure is still recorded for the test.
    ASSERT_NE(box, nullptr);
    QPushButton* button = box->button(a_button);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

const FixedFont& TestFont()
{
    // Built once on first use. NoAntialias keeps glyph pixels at the exact text colour, which
    // CellHasColor compares for equality.
    static const FixedFont font = [] {
        FixedFont f = FixedFont::Create();
        f.font.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    return font;
}

ModalAnswerer::ModalAnswerer(std::vector<Answer> a_answers) : m_answers(std::move(a_answers))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
}

void ModalAnswerer::Poll()
{
    // A popup is checked first because, when a menu opens over a dialog, the menu is the window
    // waiting for input.
    QWidget* waiting = QApplication::activePopupWidget();
    if (waiting == nullptr) waiting = QApplication::activeModalWidget();
    // m_pLast stops a window that is still closing from being answered twice. QPointer goes null
    // when that window is deleted, so a new window at the same address still counts as new.
    if (waiting == nullptr || waiting == m_pLast.data() || !waiting->isVisible()) return;
    m_pLast = waiting;
    // For example, with two answers the first two windows get them, and a third is counted as
    // unexpected and dismissed.
    if (size_t(m_nAnswered) < m_answers.size()) {
        m_answers[size_t(m_nAnswered++)](waiting);
        return;
    }
    ++m_nUnexpected;
    if (auto* dialog = qobject_cast<QDialog*>(waiting)) {
        dialog->reject();
    } else {
        waiting->close();
    }
}

ModalAnswerer::Answer TypeAndAccept(const QString& a_strText, SeenDialog* a_pSeen)
{
    return [a_strText, a_pSeen](QWidget* a_dialog) {
        Record(a_dialog, a_pSeen);
        QLineEdit* edit = a_dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Selecting all and deleting empties the field, so it ends up holding exactly a_strText.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, a_strText);
        ClickButton(a_dialog, QDialogButtonBox::Ok);
    };
}

ModalAnswerer::Answer Cancel(SeenDialog* a_pSeen)
{
    return [a_pSeen](QWidget* a_dialog) {
        Record(a_dialog, a_pSeen);
        ClickButton(a_dialog, QDialogButtonBox::Cancel);
    };
}

QColor CellBackground(const QImage& a_image, int a_nColumn, int a_nRow)
{
    // With charWidth 8 and lineHeight 16, cell (3, 2) is probed at pixel (24, 32).
    return a_image.pixelColor(a_nColumn * TestFont().charWidth, a_nRow * TestFont().lineHeight);
}

bool CellHasColor(const QImage& a_image, int a_nColumn, int a_nRow, const QColor& a_color)
{
    const int cw = TestFont().charWidth;
    const int lh = TestFont().lineHeight;
    // The loops stop at the image edge, so a cell that is only partly inside the image is searched
    // only where it lies inside.
    for (int y = a_nRow * lh; y < (a_nRow + 1) * lh && y < a_image.height(); ++y) {
        for (int x = a_nColumn * cw; x < (a_nColumn + 1) * cw && x < a_image.width(); ++x) {
            if (a_image.pixelColor(x, y) == a_color) return true;
        }
    }
    return false;
}

QPoint CellCenter(int a_nColumn, int a_nRow)
{
    // With an 8×16 cell, cell (3, 2) has its centre at (28, 40).
    return QPoint(a_nColumn * TestFont().charWidth + TestFont().charWidth / 2,
                  a_nRow * TestFont().lineHeight + TestFont().lineHeight / 2);
}
