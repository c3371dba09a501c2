// CTLisView: the left pane of the main window's top row. It holds two faces of the same
// size and shows exactly one: the listing view (CListFileView, the project's assembler
// listing with the program counter's line and break point marks) or the trace view
// (CTraceView, memory disassembled from the program counter) when there is no listing.
// It also keeps the search state of the Find and Find Next commands.
#pragma once

#include <QString>
#include <QWidget>

#include "frontend/common/FixedFont.h"

class Machine;
class ListFileRead;
class CListFileView;
class CTraceView;

class CTLisView : public QWidget {
    Q_OBJECT
public:
    // Both faces are made here; the trace face is shown and paints nothing until the
    // first SetTracePc.
    CTLisView(Machine& a_machine, const FixedFont& a_font, QWidget* a_parent = nullptr);
    ~CTLisView() override;

    // Project loading, before it reads the file lists: the trace face.
    void ShowTrace();
    // Project loading read the listing into a_lines (a_bRead) or could not: the item
    // count follows a_lines, then the listing face (a_bRead) or the trace face is shown.
    // a_lines belongs to the project loader and outlives the view's use of it; reloading
    // the image files calls this again with the same object.
    void ListingLoaded(const ListFileRead& a_lines, bool a_bRead);
    bool IsListingShown() const;

    // The main window's refresh: LocatePc(PC) in the listing, bring that line into view,
    // and the trace view's top := PC.
    void LocatePc();
    // The trace view's top := PC (without touching the listing).
    void SetTracePc();
    // Invalidate both faces.
    void Redraw();

    // The search commands: true when found (the line is then selected, focused and shown).
    bool FindText(const QString& a_strText);
    bool FindNextText();

    CListFileView* ListView() const { return m_pwndListView; }
    CTraceView* TraceView() const { return m_pwndTraceView; }

protected:
    void resizeEvent(QResizeEvent* a_event) override;

private:
    Machine& m_machine;
    CListFileView* m_pwndListView = nullptr;
    CTraceView* m_pwndTraceView = nullptr;
    QString m_strFind;
    int m_nFindLine = -1;
};
