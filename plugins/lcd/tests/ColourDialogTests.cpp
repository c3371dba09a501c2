// The colour dialog driven as a user drives it: its radio buttons, the four colour buttons
// with their 20-colour popup and "Other...", OK and Cancel. First the dialog's own
// classes, then the dialog as Configure shows it from "Lumsel.dll", with the settings the
// device writes when it goes.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "plugins/lcd/model/ColourPopupPalette.h"
#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/tests/LumselHost.h"
#include "plugins/lcd/window/ColourButton.h"
#include "plugins/lcd/window/ColourDialog.h"
#include "plugins/lcd/window/ColourPopup.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

// Index i names colour button i. The tests show that buttons 0 to 3 write the custom set's bk0,
// bk1, f0 and f1 in that order. Each label is matched both as QLabel text and as a button's
// accessible name.
constexpr const char* BUTTON_LABELS[] = {"Normal BK", "Light BK", "Black LCD", "Light LCD"};
constexpr uint32_t RED = 0x000000FF;   // popup cell 13
constexpr uint32_t GREEN = 0x0000FF00; // popup cell 14

// ---- finding the controls, in the dialog's own copy or in the library's -------------

QList<QRadioButton*> Radios(QWidget* a_pDialog)
{
    // The tests index this list as schemes 0 to 4 followed by the custom radio at 5, so they rely
    // on the order findChildren returns.
    return a_pDialog->findChildren<QRadioButton*>();
}

// A click on a radio button's indicator (a wide button takes no click right of its text).
void Click(QRadioButton* a_pRadio)
{
    // The click lands six pixels in from the left edge, at half the height.
    QTest::mouseClick(a_pRadio, Qt::LeftButton, {}, QPoint(6, a_pRadio->height() / 2));
}

QPushButton* ColourButtonOf(QWidget* a_pDialog, int a_index)
{
    // Buttons are matched on the accessible name, not the visible text; the result is null when no
    // button carries the label.
    for (QPushButton* button : a_pDialog->findChildren<QPushButton*>())
        if (button->accessibleName() == BUTTON_LABELS[a_index]) return button;
    return nullptr;
}

QPushButton* DialogButton(QWidget* a_pDialog, const QString& a_text)
{
    // Searches only the dialog's button box, by exact text, and returns null when nothing matches.
    for (QPushButton* button : a_pDialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        if (button->text() == a_text) return button;
    return nullptr;
}

// The colour a widget shows at its centre: a colour button's swatch.
uint32_t SwatchColour(QWidget* a_pWidget)
{
    const QImage image = a_pWidget->grab().toImage();
    // The pixel is sampled 4 pixels left of centre, and its channels are repacked as 0x00BBGGRR,
    // so a pure red pixel gives RED.
    const QRgb pixel = image.pixel(image.width() / 2 - 4, image.height() / 2);
    return uint32_t(qRed(pixel)) | (uint32_t(qGreen(pixel)) << 8) | (uint32_t(qBlue(pixel)) << 16);
}

// The open popup of a colour button, once it has been clicked.
QWidget* OpenPopup(QPushButton* a_pButton)
{
    QTest::mouseClick(a_pButton, Qt::LeftButton);
    // The popup is whatever widget is the active popup after the click, or null when the click
    // opened none.
    return QApplication::activePopupWidget();
}

// Cell a_cell of an open popup: row a_cell / 4, column a_cell % 4 of its grid.
QToolButton* Cell(QWidget* a_pPopup, int a_cell)
{
    auto* grid = qobject_cast<QGridLayout*>(a_pPopup->layout());
    if (grid == nullptr) return nullptr;
    // There are four cells to a row, so cell 13 is row 3, column 1 and cell 19 is row 4, column 3.
    // The result is null when the layout is not a grid or the position is empty.
    QLayoutItem* item = grid->itemAtPosition(a_cell / 4, a_cell % 4);
    return item != nullptr ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
}

QPushButton* OtherButton(QWidget* a_pPopup)
{
    // Takes the first push button among the popup's children to be "Other...".
    return a_pPopup->findChild<QPushButton*>();
}

// Runs a_answer inside the modal loop of the dialog that a_open opens.
template <class Open>
auto WithModalDialog(std::function<void(QWidget*)> a_answer, Open a_open)
{
    bool answered = false;
    // A zero timeout fires only once an event loop runs, which is the modal loop a_open enters, so
    // the active modal widget is then the dialog under test.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        answered = dialog != nullptr;
        if (dialog == nullptr) return;
        a_answer(dialog);
        // Whatever the answer did, the dialog must not stay open.
        if (dialog->isVisible()) DialogButton(dialog, "Cancel")->click();
    });
    auto result = a_open();
    EXPECT_TRUE(answered) << "no modal dialog was shown";
    return result;
}

// ---- the dialog's own classes ----------------------------------------------------------

class ColourDialog : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // Clears the chooser a test installed so that it does not carry over to later tests.
    void TearDown() override { CColourPopup::SetOtherChooser(nullptr); }

    bool Run(std::function<void(QWidget*)> a_answer)
    {
        // The tests call this result "recomputed". It is true when OK takes another scheme or the
        // custom one, and false for Cancel or for OK on the same built-in scheme.
        return WithModalDialog(a_answer, [&] { return RunColourDialog(nullptr, m_colours, m_palette); });
    }

    // The tests rely on these defaults: scheme 0 in use, all four custom colours WHITE, and
    // palette cell 0 ranked first.
    ColourState m_colours;
    ColourPopupPalette m_palette;
};

TEST_F(ColourDialog, ShowsTheSchemesTheCustomColoursAndTheSchemeInUse)
{
    m_colours.custom = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0};
    const uint32_t custom[] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0};
    // ColorNumber to the radio that opens selected: a number above 5 is the custom scheme.
    for (const auto& [number, selected] : {std::pair{0u, 0}, {3u, 3}, {4u, 4}, {5u, 5}, {7u, 5}}) {
        // Each number opens a fresh dialog. Exactly one of the six radios is checked, and
        // Selection() reports its index, which is 5 for number 7.
        m_colours.colorNumber = number;
        CColourDialog dialog(nullptr, m_colours, m_palette);
        const QList<QRadioButton*> radios = Radios(&dialog);
        ASSERT_EQ(radios.size(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(radios[i]->isChecked(), i == selected) << number << " radio " << i;
        EXPECT_EQ(dialog.Selection(), uint32_t(selected));
    }

    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    const QList<QRadioButton*> radios = Radios(&dialog);
    // The five scheme radios show a picture and no text; the sixth carries the text compared
    // below.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(radios[i]->text().isEmpty());
        EXPECT_FALSE(radios[i]->icon().isNull()) << "scheme " << i << " has a picture";
    }
    EXPECT_EQ(radios[5]->text(), "Ohter");
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    // Each label must exist and its colour button must be found by the same name. Both the
    // button's value and its drawn swatch must equal the custom colour.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(labels.contains(BUTTON_LABELS[i])) << BUTTON_LABELS[i];
        ASSERT_NE(ColourButtonOf(&dialog, i), nullptr);
        EXPECT_EQ(dialog.Button(i)->Colour(), custom[i]);
        EXPECT_EQ(SwatchColour(ColourButtonOf(&dialog, i)), custom[i]) << BUTTON_LABELS[i];
    }
    EXPECT_NE(DialogButton(&dialog, "OK"), nullptr);
    EXPECT_NE(DialogButton(&dialog, "Cancel"), nullptr);
}

TEST_F(ColourDialog, OkTakesTheChosenScheme)
{
    const ColourSet custom = {0x00010203, 0x00040506, 0x00070809, 0x000A0B0C};
    struct Case {
        uint32_t inUse;
        int click;
        bool recomputed;
        ColourSet expected;
    };
    // Each case gives the scheme in use, the radio clicked, the expected result and inUse
    // afterwards. Clicking the scheme already in use (2 to 2) leaves inUse alone and reports no
    // change. Clicking the custom radio copies the custom set into inUse.
    const Case cases[] = {
        {0, 2, true, {0x00000000, 0x0023545C, 0x001E1E1E, 0x0025E7FF}},
        {2, 2, false, SchemeColours(2)},
        {4, 0, true, SchemeColours(0)},
        {1, 5, true, custom},
        {5, 5, true, custom}, // the custom scheme again, unchanged: still recomputed
    };
    for (const Case& c : cases) {
        m_colours.colorNumber = c.inUse;
        // When the number is not a scheme index, inUse starts empty so that the case shows what OK
        // writes.
        m_colours.inUse = c.inUse < SCHEME_COUNT ? SchemeColours(c.inUse) : ColourSet{};
        m_colours.custom = custom;
        const bool recomputed = Run([&](QWidget* a_pDialog) {
            Click(Radios(a_pDialog)[c.click]);
            QTest::mouseClick(DialogButton(a_pDialog, "OK"), Qt::LeftButton);
        });
        EXPECT_EQ(recomputed, c.recomputed) << c.inUse << " -> " << c.click;
        // colorNumber becomes the clicked radio's index, which is 5 for the custom scheme.
        EXPECT_EQ(m_colours.colorNumber, uint32_t(c.click));
        EXPECT_EQ(m_colours.inUse, c.expected) << c.inUse << " -> " << c.click;
    }
}

TEST_F(ColourDialog, CancelKeepsTheSchemeButNotTheButtonsColours)
{
    const bool recomputed = Run([](QWidget* a_pDialog) {
        Click(Radios(a_pDialog)[5]);
        QWidget* popup = OpenPopup(ColourButtonOf(a_pDialog, 1));
        ASSERT_NE(popup, nullptr);
        // Cell 13 holds RED, and the pick lands in bk1, the colour of button 1.
        QTest::mouseClick(Cell(popup, 13), Qt::LeftButton);
        QTest::mouseClick(DialogButton(a_pDialog, "Cancel"), Qt::LeftButton);
    });
    // Both the custom radio and RED were chosen before Cancel. Cancel keeps scheme 0 in use, but
    // it does not undo a colour a button has already written.
    EXPECT_FALSE(recomputed);
    EXPECT_EQ(m_colours.colorNumber, 0u);
    EXPECT_EQ(m_colours.inUse, SchemeColours(0));
    EXPECT_EQ(m_colours.custom, (ColourSet{WHITE, RED, WHITE, WHITE}));
}

TEST_F(ColourDialog, ThePopupOffersTwentyCellsAndOther)
{
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QWidget* popup = OpenPopup(ColourButtonOf(&dialog, 0));
    ASSERT_NE(popup, nullptr);
    // There must be exactly twenty cells and no other tool button.
    EXPECT_EQ(popup->findChildren<QToolButton*>().size(), 20);
    for (int cell = 0; cell < 20; ++cell) {
        ASSERT_NE(Cell(popup, cell), nullptr) << cell;
        const QImage swatch = Cell(popup, cell)->icon().pixmap(16, 16).toImage();
        const uint32_t colour = m_palette.Colour(cell);
        // The palette's 0x00BBGGRR value is converted to QRgb to compare with the pixel at the
        // icon's centre.
        EXPECT_EQ(swatch.pixel(8, 8), qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)))
            << "cell " << cell;
    }
    // "Other..." below the grid.
    ASSERT_NE(OtherButton(popup), nullptr);
    EXPECT_EQ(OtherButton(popup)->text(), "Other...");
    // The "Other..." button's top must lie below cell 19, the last grid cell.
    EXPECT_GT(OtherButton(popup)->geometry().top(), Cell(popup, 19)->geometry().bottom());
    popup->close();
}

TEST_F(ColourDialog, ACellColoursTheButtonAndBecomesTheMostRecent)
{
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QPushButton* button = ColourButtonOf(&dialog, 3);
    QWidget* popup = OpenPopup(button);
    ASSERT_NE(popup, nullptr);
    // The popup opens with its top-left corner at the button's bottom-left corner, in screen
    // coordinates.
    EXPECT_EQ(popup->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    QTest::mouseClick(Cell(popup, 13), Qt::LeftButton); // rank 14
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m_colours.custom.f1, RED);
    EXPECT_EQ(SwatchColour(button), RED);
    // Cell 13 rises to rank 1, and the cells that were ranked 1 to 13 before move back by one.
    // Cells ranked behind it keep their rank.
    EXPECT_EQ(m_palette.Rank(13), 1);
    EXPECT_EQ(m_palette.Rank(0), 2);   // rank 1 before
    EXPECT_EQ(m_palette.Rank(11), 18); // ranked behind cell 13: unchanged

    // The palette is shared: another button's popup sees the new ranks.
    popup = OpenPopup(ColourButtonOf(&dialog, 0));
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(Cell(popup, 14), Qt::LeftButton); // rank 12, now 13
    EXPECT_EQ(m_colours.custom.bk0, GREEN);
    // The second pick pushes the first one to rank 2.
    EXPECT_EQ(m_palette.Rank(14), 1);
    EXPECT_EQ(m_palette.Rank(13), 2);
}

TEST_F(ColourDialog, AClickOutsideThePopupClosesItWithoutAChange)
{
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QWidget* popup = OpenPopup(ColourButtonOf(&dialog, 0));
    ASSERT_NE(popup, nullptr);
    // The click is sent relative to the popup, 40 pixels beyond its bottom-right corner, so it
    // lands outside it.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() + 40, popup->height() + 40));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m_colours.custom, (ColourSet{WHITE, WHITE, WHITE, WHITE}));
    // Ranks are untouched too: cell 0 is still first.
    EXPECT_EQ(m_palette.Rank(0), 1);
}

TEST_F(ColourDialog, ThePopupStaysOnTheScreen)
{
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QPushButton* button = ColourButtonOf(&dialog, 3);
    // The button's bottom-left corner 20 pixels inside the screen's bottom-right corner:
    // the popup fits neither below nor to the right of it.
    const QRect screen = dialog.screen()->availableGeometry();
    const QPoint anchor = screen.bottomRight() - QPoint(20, 20);
    // Moves the dialog by the difference between the anchor and the button's current bottom-left
    // corner.
    dialog.move(dialog.pos() + anchor - button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_EQ(button->mapToGlobal(QPoint(0, button->height())), anchor);
    QWidget* popup = OpenPopup(button);
    ASSERT_NE(popup, nullptr);
    // The whole frame, not only the client area, has to fit in the available geometry.
    EXPECT_TRUE(screen.contains(popup->frameGeometry()));
    EXPECT_EQ(popup->geometry().right(), screen.right()) << "moved left as far as needed";
    EXPECT_EQ(popup->geometry().bottom(), screen.bottom()) << "moved up as far as needed";
    popup->close();
}

// "Other..." asks the chooser that stands in for the system's: it records the starting
// colour and answers with the next of its colours, or Cancel when it has none left.
struct ScriptedChooser {
    static bool Choose(QWidget*, uint32_t a_start, uint32_t& a_chosen)
    {
        // Every call records its starting colour, even one that answers Cancel.
        starts.push_back(a_start);
        // With no answers left the result is false, which the popup treats as Cancel.
        if (answers.empty()) return false;
        a_chosen = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    static inline std::vector<uint32_t> answers;
    static inline std::vector<uint32_t> starts;
};

TEST_F(ColourDialog, OtherChoosesAColourAlreadyThereOrReplacesTheLeastRecent)
{
    CColourPopup::SetOtherChooser(&ScriptedChooser::Choose);
    // Static members live across tests, so both lists are reset here.
    ScriptedChooser::starts.clear();
    ScriptedChooser::answers = {0x00808080, 0x00123456, 0x00654321};
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QPushButton* button = ColourButtonOf(&dialog, 2);
    struct Step {
        int cell;         // the cell chosen
        uint32_t colour;  // what it holds then
        uint32_t start;   // the colour the chooser started at
    };
    const Step steps[] = {
        {12, 0x00808080, WHITE},      // already there: nothing replaced
        {10, 0x00123456, 0x00808080}, // new: the cell of rank 20
        {9, 0x00654321, 0x00123456},  // new: the next least recently chosen
    };
    for (const Step& step : steps) {
        // Each step opens the popup of button 2 again and clicks "Other...". The chosen colour
        // lands in f0, and the chooser starts from the colour the previous step set.
        QWidget* popup = OpenPopup(button);
        ASSERT_NE(popup, nullptr);
        QTest::mouseClick(OtherButton(popup), Qt::LeftButton);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(m_palette.Colour(step.cell), step.colour);
        EXPECT_EQ(m_palette.Rank(step.cell), 1);
        EXPECT_EQ(m_colours.custom.f0, step.colour);
        EXPECT_EQ(SwatchColour(button), step.colour);
        EXPECT_EQ(ScriptedChooser::starts.back(), step.start);
    }
    // Cell 11 still holds its colour, because neither replacement touched it.
    EXPECT_EQ(m_palette.Colour(11), 0x00A4A0A0u);
}

TEST_F(ColourDialog, CancelInTheChooserBringsThePopupBack)
{
    CColourPopup::SetOtherChooser(&ScriptedChooser::Choose);
    // With no answers, the chooser cancels at once.
    ScriptedChooser::answers.clear();
    CColourDialog dialog(nullptr, m_colours, m_palette);
    dialog.show();
    QWidget* popup = OpenPopup(ColourButtonOf(&dialog, 1));
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(OtherButton(popup), Qt::LeftButton);
    // After a cancelled chooser the same popup is active and visible again, and nothing has
    // changed.
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(m_colours.custom.bk1, WHITE);
    EXPECT_EQ(m_palette.Colour(10), 0x00F0FBFFu);
    // Still a working popup.
    QTest::mouseClick(Cell(popup, 14), Qt::LeftButton);
    EXPECT_EQ(m_colours.custom.bk1, GREEN);
}

// ---- the dialog as the library shows it ------------------------------------------------

// "Lumsel.dll" bound after a_prepare has written the settings store.
class LumselColours : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override
    {
        // Releases the library even when a test failed after binding.
        if (m_bBound) Lumsel().UnSetup()();
    }

    void Bind()
    {
        ASSERT_TRUE(Lumsel().IsLoaded());
        m_info = m_host.Info();
        ASSERT_TRUE(SIMIO_TRUE(Lumsel().Setup()(&m_info)));
        // The flag is set straight after Setup so that TearDown undoes it even if a later step
        // fails.
        m_bBound = true;
        void* out = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(Lumsel().CreateObject()(&out)));
        // The created object is asked for its view interface, which the tests use to show, move
        // and configure the window and to get it.
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(static_cast<ISimIOLcd*>(out), QueryInterface, SimIOMakeId(3, 2, 0), &out)));
        m_view = static_cast<ISimIOView*>(out);
    }
    void Unbind()
    {
        // The device writes its settings when it is unbound, so tests that check the store call
        // this first.
        Lumsel().UnSetup()();
        m_bBound = false;
    }

    // Configure with the dialog answered by a_answer: its result.
    bool Configure(std::function<void(QWidget*)> a_answer)
    {
        // Returns the library's Configure result, with the dialog answered inside its modal loop.
        return WithModalDialog(a_answer, [&] { return SIMIO_TRUE(SIMIO_CALL(m_view, Configure)); });
    }

    QWidget* Window()
    {
        void* out = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindow, &out)));
        return static_cast<QWidget*>(out);
    }

    LRegKey Key()
    {
        LRegKey key;
        // Opens the settings key the device reads and writes under the current user.
        key.Create(LRegKey::CurrentUser(), REG_KEY_GLIMRA);
        return key;
    }

    // It is declared first, so it is built before the host and destroyed after it.
    TemporarySettings m_store;
    TestHost m_host;
    SimIOHostInfo m_info = {};
    ISimIOView* m_view = nullptr;
    bool m_bBound = false;
};

TEST_F(LumselColours, TheFirstDialogShowsSchemeZeroAndWhiteButtons)
{
    Bind();
    // seen shows that the answer reached its end rather than stopping at a failed assertion.
    bool seen = false;
    EXPECT_TRUE(Configure([&](QWidget* a_pDialog) {
        const QList<QRadioButton*> radios = Radios(a_pDialog);
        ASSERT_EQ(radios.size(), 6);
        EXPECT_TRUE(radios[0]->isChecked());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(SwatchColour(ColourButtonOf(a_pDialog, i)), WHITE) << BUTTON_LABELS[i];
        seen = true;
        QTest::mouseClick(DialogButton(a_pDialog, "Cancel"), Qt::LeftButton);
    }));
    EXPECT_TRUE(seen);
}

TEST_F(LumselColours, TheChoiceIsSavedWhenTheDeviceGoes)
{
    Bind();
    // The window is shown and placed at (30, 40) so that the saved rectangle can be checked.
    SIMIO_CALL(m_view, Show, 1);
    SIMIO_CALL(m_view, MoveTo, 30, 40);
    EXPECT_TRUE(Configure([](QWidget* a_pDialog) {
        QWidget* popup = OpenPopup(ColourButtonOf(a_pDialog, 3));
        ASSERT_NE(popup, nullptr);
        // Cell 14, which holds GREEN, goes to button 3, and the device saves that colour as
        // CFColor1.
        QTest::mouseClick(Cell(popup, 14), Qt::LeftButton);
        Click(Radios(a_pDialog)[2]);
        QTest::mouseClick(DialogButton(a_pDialog, "OK"), Qt::LeftButton);
    }));
    // The frame size is read while the window still exists, before Unbind.
    const QSize frame = Window()->frameGeometry().size();
    Unbind();

    LRegKey key = Key();
    // The saved rectangle keeps left and top as placed. Right and bottom are left and top plus the
    // frame's size.
    EXPECT_EQ(int32_t(key.GetDword("Mx1")), 30);
    EXPECT_EQ(int32_t(key.GetDword("Mx2")), 30 + frame.width());
    EXPECT_EQ(int32_t(key.GetDword("My1")), 40);
    EXPECT_EQ(int32_t(key.GetDword("My2")), 40 + frame.height());
    // Scheme 2 is saved both as ColorNumber and as the four colours in use. The custom colours
    // keep their own names, and only CFColor1 has changed to GREEN.
    const std::pair<const char*, uint32_t> values[] = {
        {"ColorNumber", 2},      {"BKColor0", 0x00000000}, {"BKColor1", 0x0023545C}, {"FColor0", 0x001E1E1E},
        {"FColor1", 0x0025E7FF}, {"CBkColor0", WHITE},     {"CBkColor1", WHITE},     {"CFColor0", WHITE},
        {"CFColor1", GREEN},
    };
    for (const auto& [name, value] : values) EXPECT_EQ(key.GetDword(name), value) << name;
}

TEST_F(LumselColours, TheSavedChoiceOpensTheNextDialog)
{
    // As a session that ended on a custom scheme above 5 left it.
    LRegKey key = Key();
    const std::pair<const char*, uint32_t> values[] = {
        {"Mx1", 60},         {"Mx2", 200},        {"My1", 70},         {"My2", 150},
        {"ColorNumber", 7},  {"BKColor0", 1},     {"BKColor1", 2},     {"FColor0", 3},
        {"FColor1", 4},      {"CBkColor0", RED},  {"CBkColor1", GREEN}, {"CFColor0", 0x00123456},
        {"CFColor1", 0x00654321},
    };
    // The store is written before Bind because the device reads it when it is set up.
    for (const auto& [name, value] : values) key.SetDword(name, value);
    Bind();
    // The window opens at Mx1 and My1.
    EXPECT_EQ(Window()->pos(), QPoint(60, 70));
    const uint32_t custom[] = {RED, GREEN, 0x00123456, 0x00654321};
    EXPECT_TRUE(Configure([&](QWidget* a_pDialog) {
        // ColorNumber 7, being above 5, opens with the custom radio checked. The buttons show
        // CBkColor0, CBkColor1, CFColor0 and CFColor1 in that order.
        EXPECT_TRUE(Radios(a_pDialog)[5]->isChecked());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(SwatchColour(ColourButtonOf(a_pDialog, i)), custom[i]) << BUTTON_LABELS[i];
        QTest::mouseClick(DialogButton(a_pDialog, "Cancel"), Qt::LeftButton);
    }));
}

} // namespace
