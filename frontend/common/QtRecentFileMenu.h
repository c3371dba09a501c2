// QtRecentFileMenu: the recent-files list's view of a Qt menu bar (IRecentFileMenu).
// Items are QActions whose data() holds their command number; a chosen recent entry calls
// the handler with its command (40000-40009). Positions count every action of a menu,
// separators and sub-menus included, as the list expects.
#pragma once

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

#include "utility/LRecentFileList.h"

class QMenu;
class QMenuBar;
class QWidget;

class QtRecentFileMenu final : public IRecentFileMenu {
public:
    using CommandHandler = std::function<void(uint32_t command)>;

    // a_pBar: the menu bar (or a single QMenu for a_pMenu); a_handler gets the commands of
    // the items inserted through this object.
    QtRecentFileMenu(QMenuBar* a_pBar, CommandHandler a_handler);
    QtRecentFileMenu(QMenu* a_pMenu, CommandHandler a_handler);
    ~QtRecentFileMenu() override;

    IRecentFileMenu* SubMenu(int32_t a_nIndex) override;
    int32_t FindCommand(uint32_t a_nCommand) override;
    void InsertItem(int32_t a_nPosition, uint32_t a_nCommand, const std::string& a_strText) override;
    void InsertSeparator(int32_t a_nPosition) override;
    IRecentFileMenu* InsertPopup(int32_t a_nPosition, const std::string& a_strTitle) override;
    void DeleteItem(int32_t a_nPosition) override;

private:
    QWidget* Widget() const;
    // The action now at a_nPosition, or null past the end (insert at the end).
    class QAction* ActionAt(int32_t a_nPosition) const;

    QPointer<QMenuBar> m_pBar;
    QPointer<QMenu> m_pMenu;
    CommandHandler m_handler;
    std::map<QMenu*, std::unique_ptr<QtRecentFileMenu>> m_subMenus;
};
