/*
 * Shows message boxes through Qt, choosing the route by thread. On the application's own thread a
 * set answer hook takes the box; otherwise ShowBox runs a modal QMessageBox. From any other thread
 * an Ok-only copy is queued to the application thread. ShowBox pads the box so its caption fits,
 * taking the width from MessageBoxWidthFor.
 */
#include "frontend/common/QtNotifier.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

// Caption width in the bold application font plus 150 pixels: for a caption 200 pixels wide, that
// gives 350.
int MessageBoxWidthFor(const QString& a_caption)
{
    // Captions are often drawn in a bold face; the title bar also holds the window's icon
    // and buttons.
    constexpr int TITLE_BAR_ROOM = 150;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(a_caption) + TITLE_BAR_ROOM;
}

namespace {

// Warning, and any value not listed, maps to the Warning icon.
QMessageBox::Icon IconOf(NotifyIcon a_icon)
{
    switch (a_icon) {
    case NotifyIcon::Question: return QMessageBox::Question;
    case NotifyIcon::Information: return QMessageBox::Information;
    case NotifyIcon::Warning: break;
    }
    return QMessageBox::Warning;
}

NotifyAnswer ShowBox(QWidget* a_parent, const QString& a_text, const QString& a_caption, NotifyIcon a_icon,
                     NotifyButtons a_buttons)
{
    QMessageBox box(IconOf(a_icon), a_caption, a_text,
                    a_buttons == NotifyButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    a_parent);
    // The box sizes itself to its text; a window manager cuts a longer caption short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(MessageBoxWidthFor(a_caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int answer = box.exec();
    // An Ok-only box answers Ok however it was closed.
    if (a_buttons == NotifyButtons::Ok) return NotifyAnswer::Ok;
    return answer == QMessageBox::Yes ? NotifyAnswer::Yes : NotifyAnswer::No;
}

} // namespace

NotifyAnswer QtNotifier::Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon a_icon,
                              NotifyButtons a_buttons)
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no GUI thread, so this is false.
    const bool onGuiThread = app != nullptr && QThread::currentThread() == app->thread();
    if (onGuiThread) {
        if (m_hook) return m_hook(a_strText, a_strCaption, a_icon, a_buttons);
        return ShowBox(m_parent, QString::fromStdString(a_strText), QString::fromStdString(a_strCaption), a_icon,
                       a_buttons);
    }
    if (app != nullptr) {
        // Hand the box to the GUI thread; this thread goes on at once.
        QPointer<QWidget> parent = m_parent;
        AnswerHook hook = m_hook;
        QMetaObject::invokeMethod(
            app,
            [parent, hook, text = a_strText, caption = a_strCaption, a_icon]() {
                if (hook) {
                    // Nobody waits for a queued box's answer, so it is shown with Ok only.
                    hook(text, caption, a_icon, NotifyButtons::Ok);
                    return;
                }
                ShowBox(parent, QString::fromStdString(text), QString::fromStdString(caption), a_icon,
                        NotifyButtons::Ok);
            },
            Qt::QueuedConnection);
    }
    // Reached off the GUI thread: Ok for an Ok box, No for any question. With no application
    // nothing is queued, and only this answer is given.
    return a_buttons == NotifyButtons::Ok ? NotifyAnswer::Ok : NotifyAnswer::No;
}
