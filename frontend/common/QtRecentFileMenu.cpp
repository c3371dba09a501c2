/*
 * Adapts a Qt menu bar, or a single QMenu, to the IRecentFileMenu interface by treating the
 * widget's action list as the list of positions. Each inserted item is a QAction that holds its
 * command number in data(), and triggering it calls the shared handler with that number. Sub-menus
 * get their own adapters, made on demand by SubMenu or by InsertPopup. These adapters are kept in
 * m_subMenus, keyed by the QMenu, and share the same handler; DeleteItem drops an adapter when its
 * popup's action is removed.
 */
#include "frontend/common/QtRecentFileMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QtRecentFileMenu::QtRecentFileMenu(QMenuBar* a_pBar, CommandHandler a_handler)
    : m_pBar(a_pBar), m_handler(std::move(a_handler))
{
}

QtRecentFileMenu::QtRecentFileMenu(QMenu* a_pMenu, CommandHandler a_handler)
    : m_pMenu(a_pMenu), m_handler(std::move(a_handler))
{
}

QtRecentFileMenu::~QtRecentFileMenu() = default;

// The bar is used when set, otherwise the menu. Both members are QPointers, so a destroyed widget
// reads as null and every caller below then does nothing or returns null or -1.
QWidget* QtRecentFileMenu::Widget() const
{
    if (m_pBar) return m_pBar;
    return m_pMenu;
}

QAction* QtRecentFileMenu::ActionAt(int32_t a_nPosition) const
{
    QWidget* widget = Widget();
    if (widget == nullptr || a_nPosition < 0) return nullptr;
    const QList<QAction*> actions = widget->actions();
    // Negative positions, and positions at or past the action count, give null. insertAction
    // treats null as append, so position 5 in a 3-action menu inserts at the end.
    return a_nPosition < actions.size() ? actions[a_nPosition] : nullptr;
}

IRecentFileMenu* QtRecentFileMenu::SubMenu(int32_t a_nIndex)
{
    QAction* action = ActionAt(a_nIndex);
    QMenu* menu = action != nullptr ? action->menu() : nullptr;
    if (menu == nullptr) return nullptr;
    // operator[] creates an empty slot on first use, so repeated calls for the same popup return
    // the same adapter instead of making a new one.
    std::unique_ptr<QtRecentFileMenu>& sub = m_subMenus[menu];
    if (!sub) sub = std::make_unique<QtRecentFileMenu>(menu, m_handler);
    return sub.get();
}

int32_t QtRecentFileMenu::FindCommand(uint32_t a_nCommand)
{
    QWidget* widget = Widget();
    if (widget == nullptr) return -1;
    const QList<QAction*> actions = widget->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QVariant data = actions[i]->data();
        // Actions without data are skipped. The lowest index wins, so a duplicated command reports
        // its first position.
        if (data.isValid() && data.toUInt() == a_nCommand) return i;
    }
    return -1;
}

void QtRecentFileMenu::InsertItem(int32_t a_nPosition, uint32_t a_nCommand, const std::string& a_strText)
{
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    auto* action = new QAction(QString::fromStdString(a_strText), widget);
    action->setData(a_nCommand);
    // The handler is copied into the lambda so the slot does not depend on this adapter. The
    // action is the context object, so the connection ends when the action is destroyed.
    CommandHandler handler = m_handler;
    QObject::connect(action, &QAction::triggered, action, [handler, a_nCommand] {
        if (handler) handler(a_nCommand);
    });
    widget->insertAction(ActionAt(a_nPosition), action);
}

void QtRecentFileMenu::InsertSeparator(int32_t a_nPosition)
{
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    auto* separator = new QAction(widget);
    separator->setSeparator(true);
    widget->insertAction(ActionAt(a_nPosition), separator);
}

IRecentFileMenu* QtRecentFileMenu::InsertPopup(int32_t a_nPosition, const std::string& a_strTitle)
{
    QWidget* widget = Widget();
    if (widget == nullptr) return nullptr;
    auto* menu = new QMenu(QString::fromStdString(a_strTitle), widget);
    widget->insertAction(ActionAt(a_nPosition), menu->menuAction());
    std::unique_ptr<QtRecentFileMenu>& sub = m_subMenus[menu];
    // A newly made QMenu has no entry yet, so the slot is filled without checking it.
    sub = std::make_unique<QtRecentFileMenu>(menu, m_handler);
    return sub.get();
}

void QtRecentFileMenu::DeleteItem(int32_t a_nPosition)
{
    QWidget* widget = Widget();
    QAction* action = ActionAt(a_nPosition);
    if (widget == nullptr || action == nullptr) return;
    widget->removeAction(action);
    // The popup's adapter is destroyed with its entry, so m_subMenus keeps no adapter for a menu
    // that has left the widget.
    if (QMenu* menu = action->menu()) m_subMenus.erase(menu);
    // Actions this object made belong to the menu widget; others are left to their owner.
    if (action->parent() == widget) action->deleteLater();
}
