#pragma once
// Controls of a dialog. Each control is a small wrapper around its Qt widget,
// built from one line of the dialog resource and owned by its Dialog. Item
// numbers of lists are 1-based; 0 means none.
//
// Owner operations: a control that calls an operation of its owner only when
// the owner offers it asks `ownerOffers<Interface>()`; a dialog offers the
// operation by deriving from that small interface, e.g.
//   struct ReturnKeyHandler { virtual void SLERETURNKEYPRESSED(tamo::gui::Control&) = 0; };
//   if (auto* h = ownerOffers<ReturnKeyHandler>()) h->SLERETURNKEYPRESSED(*this);
#include "platform/gui/resource.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QObject;
class QPainter;
class QPixmap;
class QImage;
class QFont;

namespace tamo::gui {

class Control;
class Dialog;
class ImageList;
class TabControl;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// What a control tells its owner dialog (Dialog::controlEvent, Dialog::on).
// Changes made by the program through the methods below are not reported
// (as Windows sends no notification for them), except Changed of edits and
// Expanding of tree views (so children filled on demand appear).
enum class Event {
    Clicked,           // button pressed, check box / radio toggled by the user, custom control or list box item clicked
    Changed,           // edit text changed by the user or by setText
    SelectionChanged,  // combo, list box, list view, tree view, tab control
    DoubleClicked,     // list box, list view, tree view
    Expanding,         // tree view item about to show its children (TreeView::eventItem)
    ColumnClicked,     // list view header (ListView::eventColumn)
    MouseDown,         // list view, tree view
    FocusIn,
    FocusOut,
};

// A key reaching a control, with Windows key codes (VK_*) and the typed
// character for Char. A filter answers true to swallow the key; it may set
// `afterBase` to run once the control has handled the key itself.
struct KeyEvent {
    enum Type { KeyDown, KeyUp, Char } type = KeyDown;
    int key = 0;  // Windows virtual-key code (Return 13, Delete 46, PageUp 33 ...)
    int ch = 0;   // typed character (Ctrl+C = 3, Ctrl+V = 22, ',' = 44 ...) for Char
    bool ctrl = false, shift = false, alt = false;
    // A key held down: the keyboard's repeats (a release among them included).
    bool autoRepeat = false;
    std::function<void()> afterBase{};
};
using KeyFilter = std::function<bool(KeyEvent&)>;

// Windows colour 0xRRGGBB.
using Colour = std::uint32_t;

// What a control asks of the dialog it belongs to, which overrides each; the
// plain answers here are those of an owner that takes nothing. The controls
// know their dialog only through it.
class ControlOwner {
public:
    // Every event of its controls.
    virtual void controlEvent(Control& c, Event ev);
    // Going away: its controls tell it nothing more.
    virtual bool isDying() const;
    virtual BaseUnits baseUnits() const;
    // A tab control of it shows another page: the picture of the window.
    virtual void tabPageShown(const TabControl& tabs);
    // The dialog it is, as the controls hand it out (Control::owner).
    virtual Dialog* asDialog();

protected:
    ~ControlOwner() = default;
};

// What a tab control asks of a page it hosts (a child dialog, which gives
// the real answers). A page without a window is not taken.
class TabPage {
public:
    virtual QWidget* pageWindow() const;
    virtual bool isDying() const;
    // For the test record of the page shown.
    virtual const std::string& className() const;
    virtual const std::string& resourceName() const;
    virtual Dialog* asDialog();

protected:
    ~TabPage() = default;
};

class Control {
public:
    Control(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int id() const { return res_.id; }
    const std::string& name() const { return res_.name; }
    Kind kind() const { return res_.kind; }
    const ControlResource& resource() const { return res_; }
    Dialog* owner() const { return owner_ ? owner_->asDialog() : nullptr; }
    QWidget* widget() const { return widget_; }

    // The caption: the label of texts, buttons and group boxes, the text of
    // edits and combo boxes; other controls keep it as a plain property.
    virtual std::string caption() const;
    virtual void setCaption(const std::string& text);
    std::string tooltip() const;
    void setTooltip(const std::string& text);

    void show();
    void hide();
    bool isVisible() const;  // not hidden (also while the dialog itself is not on screen)
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    void setEnabled(bool on);
    bool isEnabled() const;
    void setFocus();
    bool hasFocus() const;
    void setFont(const FontSpec& font);
    void setColours(Colour text, std::optional<Colour> background = std::nullopt);

    Rect geometry() const;  // pixels in the dialog
    void setGeometry(const Rect& r);

    void setKeyFilter(KeyFilter filter);
    // Types one character into the control as the keyboard would.
    void sendChar(int ch);
    // Feeds a key through the filter and the control (tests, synthetic keys).
    void sendKey(const KeyEvent& ev);

    // A context menu of the control: the user's right click offers the
    // items, the chosen one reaches `chosen` by its name. No items: no menu.
    struct MenuItem {
        std::string name, caption;
        bool operator==(const MenuItem&) const = default;
    };
    void setContextMenu(std::vector<MenuItem> items, std::function<void(const std::string&)> chosen);
    const std::vector<MenuItem>& contextMenu() const { return menu_; }
    // Chooses an item as the user does from the menu; false for a name the
    // menu does not offer.
    bool chooseContextItem(const std::string& name);

    template <class H>
    H* ownerOffers() const {
        return dynamic_cast<H*>(ownerObject());
    }

    // Internal: called by the widget glue.
    bool filterKey(KeyEvent& ev);
    void notify(Event ev);

protected:
    QObject* context() const { return ctx_.get(); }  // for connections that die with this wrapper
    ControlOwner* ownerObject() const { return owner_; }

private:
    ControlOwner* owner_;
    ControlResource res_;
    QWidget* widget_;
    std::unique_ptr<QObject> ctx_;
    KeyFilter keyFilter_;
    std::unique_ptr<QObject> keyHook_;
    std::string caption_;
    std::vector<MenuItem> menu_;
    std::function<void(const std::string&)> menuChosen_;
};

class FixedText : public Control {
public:
    using Control::Control;
    // Colours of the error line of every dialog (red on the dialog face).
    void setErrorLineStyle();
};

class BitmapControl : public Control {
public:
    BitmapControl(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    void setBitmap(const std::string& name);  // empty when not found
    void setImage(const QImage& img);
};

// Single- and multi-line edits.
class Edit : public Control {
public:
    Edit(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    std::string text() const { return caption(); }
    void setText(const std::string& t) { setCaption(t); }
    std::string caption() const override;
    void setCaption(const std::string& text) override;
    bool isMultiLine() const;
    void setReadOnly(bool on);
    bool isReadOnly() const;
    void setMaxLength(int chars);  // 0 = no limit
    int maxLength() const;
    void selectAll();
    void setSelection(int start, int length);  // 0-based characters
    int cursorPosition() const;
    int lineCount() const;  // visible lines of a multi-line edit, 1 for single-line
};

// Drop-down list (COMBOLIST) or editable combo box (COMBOBOX).
class ComboBox : public Control {
public:
    ComboBox(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    std::string caption() const override;               // current text
    void setCaption(const std::string& text) override;  // editable: sets the text; list: selects the item
    bool isEditable() const;
    int addItem(const std::string& text, const std::string& value = {});  // number of the new item
    int addItem(const std::string& text, const std::string& value, int beforeNo);
    bool deleteItem(int no);
    void clear();
    int itemCount() const;
    std::string itemText(int no) const;
    std::string itemValue(int no) const;
    int currentItemNo() const;      // 0 = none
    void setCurrentItemNo(int no);  // 0 clears the selection
    std::string currentText() const { return caption(); }
    std::string currentValue() const;
    int findText(const std::string& text) const;  // exact; 0 = none
    int findValue(const std::string& value) const;
    bool selectText(const std::string& text);
    bool selectValue(const std::string& value);
    void setMaxLength(int chars);
    // Pixel height of the closed box; the resource height is box plus dropped list.
    int closedHeight() const;
    int droppedHeight() const { return dropped_; }

private:
    int dropped_ = 0;
};

class ListBox : public Control {
public:
    ListBox(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    bool isMultiSelect() const;
    int addItem(const std::string& text, const std::string& value = {});
    int addItem(const std::string& text, const std::string& value, int beforeNo);
    bool deleteItem(int no);
    void clear();
    int itemCount() const;
    std::string itemText(int no) const;
    std::string itemValue(int no) const;
    bool setItemText(int no, const std::string& text);
    int findText(const std::string& text) const;
    int findValue(const std::string& value) const;
    // Single selection: the selected item. Multi: the caret item when selected, else the first selected.
    int currentItemNo() const;
    void setCurrentItemNo(int no);           // clears other selections; 0 clears all
    std::vector<int> selectedItems() const;  // ascending
    int selectedCount() const;
    bool isSelected(int no) const;
    void selectItem(int no, bool on = true);  // multi: keeps the others
    void deselectAll();
    int caret() const;
    void setCaret(int no);
    void setTabStops(const std::vector<int>& dlu);
    void setHorizontalExtent(int px);
    int textWidth(const std::string& text) const;  // pixels in the list's font
};

class Button : public Control {
public:
    Button(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    // Presses the button: toggles a check box, checks a radio button, then
    // tells the owner (Event::Clicked) as a mouse click would.
    void press();
    bool isChecked() const;
    void setChecked(bool on);
    bool isDefault() const;
    void setBitmap(const std::string& name);
};
using PushButton = Button;
using CheckBox = Button;
// Widget property of a push button that shows its bitmap alone (its caption
// stays its name and mnemonic), as the resource's bitmap buttons do.
inline constexpr const char* kBitmapOnlyProperty = "tamoBitmapOnly";
using RadioButton = Button;

class GroupBox : public Control {
public:
    using Control::Control;
};

// Radio buttons of one group (GROUP= flag; else the run of radio buttons in resource order).
class RadioGroup {
public:
    explicit RadioGroup(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<Button*>& buttons() const { return buttons_; }
    Button* checked() const;
    std::string checkedName() const;  // empty when none
    bool check(const std::string& buttonName);
    // Leaves no button of the group pressed (a stored choice may name none).
    void uncheckAll();
    void add(Button* b) { buttons_.push_back(b); }

private:
    std::string name_;
    std::vector<Button*> buttons_;
};

struct ListViewColumn {
    std::string name;  // name symbol
    std::string caption;
    int width = 60;     // pixels
    int alignment = 0;  // 0 left, 1 right, 2 centre
};

struct ListViewItem {
    std::map<std::string, std::string> texts;  // by column name
    std::map<std::string, std::any> values;    // by column name
    std::any value;                            // the item's own value
    int image = 0;                             // 1-based in the small image list, 0 none
    int stateImage = 0;                        // 1-based in the state image list
    int overlayImage = 0;
    bool selected = false, focused = false, disabled = false, dropTarget = false;
    std::string text(const std::string& column) const;
    const std::any* columnValue(const std::string& column) const;
};

// Report-style list view.
class ListView : public Control {
public:
    ListView(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    ~ListView() override;
    void addColumn(const ListViewColumn& col);
    int columnCount() const;
    const ListViewColumn& column(int no) const;   // 1-based
    int columnNo(const std::string& name) const;  // 0 = none
    bool setColumnCaption(const std::string& name, const std::string& caption);
    bool setColumnWidth(const std::string& name, int px);
    bool removeColumn(const std::string& name);
    // The column stays inside the list's visible width as far as the
    // columns before it can give up the room they were asked for beyond
    // their headings and texts; no text is cut for it.
    bool keepInView(const std::string& name);
    int keptColumn() const;  // 1-based, 0 none

    int itemCount() const;
    int addItem(const ListViewItem& item);                   // number of the new item
    int insertItem(const ListViewItem& item, int beforeNo);  // 0 or past the end appends
    std::optional<ListViewItem> item(int no) const;          // with its current selection state
    const ListViewItem* itemRef(int no) const;               // stored data; selection flags not current
    bool setItem(int no, const ListViewItem& item);          // texts, values, images and states
    std::string text(int no, const std::string& column) const;
    bool setText(int no, const std::string& column, const std::string& text);
    bool deleteItem(int no);
    void deleteAll();
    // Changes whenever rows are added, replaced, removed or reordered; two
    // lists never share a value. What a caller keeps about the rows holds
    // while it is unchanged.
    std::uint64_t revision() const;

    std::vector<int> selectedItems() const;  // in list order
    int nextSelected(int afterNo) const;     // 0 = none
    bool isSelected(int no) const;
    bool selectItem(int no, bool on = true);  // also focuses it when on; false when out of range
    int focusedItem() const;
    bool setFocusedItem(int no);
    int currentItemNo() const;      // first selected, 0 = none
    void setCurrentItemNo(int no);  // deselects all, then selects
    void deselectAll();
    bool ensureVisible(int no);
    void setSingleSelection(bool on);

    // Orders the items by the callback (negative: a before b). Stable.
    void sort(const std::function<int(const ListViewItem& a, const ListViewItem& b)>& cmp);
    void setSmallImageList(ImageList* list);  // not owned
    void setStateImageList(ImageList* list);
    void setGridLines(bool on);
    // A check box in the first column of every row (resource flag CHECKBOXES):
    // state image 2 is checked, any other unchecked; the user's toggle sets 2
    // or 1 and arrives as Event::Clicked.
    void setCheckBoxes(bool on);
    bool hasCheckBoxes() const;
    bool isChecked(int no) const;
    // Toggles a row's box as the user's click does (also for tests).
    bool setCheckedByUser(int no, bool on);
    int eventColumn() const { return eventColumn_; }  // column of the last ColumnClicked, 1-based

    // A virtual list holds only its row count: the cell source gives the
    // text and image (1-based in the small image list, 0 none) of a 1-based
    // (row, column) cell each time the list draws it or text() asks for it.
    // Selection and focus go by row number as in a filled list.
    struct VirtualCell {
        std::string text;
        int image = 0;
    };
    using CellSource = std::function<VirtualCell(int row, int column)>;
    void setCellSource(CellSource cells);
    // Replaces every row by `rows` virtual ones; the selection goes with them.
    void setVirtualRowCount(int rows);
    // Draws the rows afresh from the cell source.
    void refreshVirtualRows();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int eventColumn_ = 0;
};

struct TreeViewItem {
    std::string name;  // unique in its tree
    std::string text;
    std::any value;
    int image = 0, selectedImage = 0, stateImage = 0;  // 1-based, 0 none
    bool bold = false;
    bool hasChildren = false;  // show the expander before children exist (filled on Expanding)
};

// Holds a control's repainting off while it is refilled.
class UpdatesHeld {
public:
    explicit UpdatesHeld(Control& control);
    ~UpdatesHeld();
    UpdatesHeld(const UpdatesHeld&) = delete;
    UpdatesHeld& operator=(const UpdatesHeld&) = delete;

private:
    QWidget* widget_;
};

// Tree view whose items are addressed by name; "" is the root.
class TreeView : public Control {
public:
    TreeView(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    ~TreeView() override;
    // Adds the item under parent ("" = root), after the sibling `after`
    // (empty = last). False when the name exists or the parent is unknown.
    bool addItem(const std::string& parent, const TreeViewItem& item, const std::string& after = {});
    bool hasItem(const std::string& name) const;
    std::optional<TreeViewItem> item(const std::string& name) const;
    const TreeViewItem* itemRef(const std::string& name) const;
    bool setItem(const std::string& name, const TreeViewItem& item);  // keeps the name
    std::string text(const std::string& name) const;
    bool setText(const std::string& name, const std::string& text);
    bool deleteItem(const std::string& name);  // with its subtree
    void deleteAll();
    int count() const;

    std::string parent(const std::string& name) const;
    std::vector<std::string> children(const std::string& name) const;
    std::string firstChild(const std::string& name) const;
    std::string nextSibling(const std::string& name) const;
    std::string previousSibling(const std::string& name) const;

    bool expand(const std::string& name, bool on = true);
    bool isExpanded(const std::string& name) const;
    bool selectItem(const std::string& name);
    std::string selectedItem() const;
    bool ensureVisible(const std::string& name);  // expands its ancestors
    // Items not hidden inside a collapsed parent, top to bottom.
    std::vector<std::string> visibleItems() const;

    bool sortChildren(const std::string& parent,
                      const std::function<int(const TreeViewItem& a, const TreeViewItem& b)>& cmp);
    bool sortChildrenByText(const std::string& parent);
    void setImageList(ImageList* list);  // not owned
    void setStateImageList(ImageList* list);
    const std::string& eventItem() const { return eventItem_; }  // item of the last event

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::string eventItem_;
    friend struct TreeViewGlue;
};

// Tab control; the dialog's logic shows and hides what belongs to a page.
class TabControl : public Control {
public:
    TabControl(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    int addPage(const std::string& name, const std::string& caption);
    int pageCount() const;
    std::string pageName(int no) const;
    int pageNo(const std::string& name) const;
    bool selectPage(const std::string& name);
    std::string currentPage() const;
    bool setPageCaption(const std::string& name, const std::string& caption);
    bool removePage(const std::string& name);
    Rect displayArea() const;  // pixels in the dialog, where page controls belong
    // Hosts a child page on the page `name`: a dialog built from a resource
    // with the CHILD flag, owned by this control's dialog window. It is
    // placed in the display area and shown exactly while its page is current;
    // its owner keeps it alive as long as itself. False for an unknown page.
    bool attachPage(const std::string& name, TabPage& page);
    Dialog* attachedPage(const std::string& name) const;
    // Shows the attached page of the current tab, hides the others.
    void syncPages();
    // Pictures in front of the tab captions: image `image` (1-based) of the
    // list (not owned; keep it with keptImageLists) on page `name`, 0 none.
    void setImageList(ImageList* list);
    bool setPageImage(const std::string& name, int image);
    int pageImage(const std::string& name) const;

private:
    void pageShown() const;  // its picture (TAMO_GUI_PNG_DIR)
    std::vector<std::string> names_;
    std::map<std::string, TabPage*> attached_;
    ImageList* images_ = nullptr;
    std::map<std::string, int> pageImages_;
};

class ProgressBar : public Control {
public:
    ProgressBar(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    void setRange(int lo, int hi);
    void setPosition(int pos);  // redraws at once
    int position() const;
};

// Drawn by a callback with a painter; clicks arrive as Event::Clicked.
class CustomControl : public Control {
public:
    CustomControl(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    void setPainter(std::function<void(QPainter&, const Rect&)> paint);
    void redraw();  // paints at once
    void update();  // paints with the next event round
};

// A calendar date of a date picker.
struct DateValue {
    int year = 0, month = 0, day = 0;
    bool operator==(const DateValue&) const = default;
};

// Date picker that may hold no date: the program can always set it empty;
// with the SHOWNONE flag a check box in front lets the user empty it too
// (unchecked: no date, the field shows nothing) or fill it again (today).
// It shows, gives and reads its date in the program's date order and
// separator with the full year (setDatePickerOrder); the caption is that
// text, empty for no date.
class DatePicker : public Control {
public:
    DatePicker(ControlOwner* owner, const ControlResource& res, QWidget* widget);
    std::optional<DateValue> date() const;
    // nullopt (or an invalid date) empties the field.
    void setDate(const std::optional<DateValue>& date);
    bool isEmpty() const { return !date().has_value(); }
    std::string caption() const override;
    // A date in the picker's form; anything else empties the field.
    void setCaption(const std::string& text) override;
    bool canBeEmptied() const;
};
// The date pickers' form from the program's date format ("DD.MM.YY",
// "MM/DD/YY", "DD/MM/YY"): its order and separator, the year with four
// digits. Pickers made afterwards use it; "DD.MM.YYYY" until set.
void setDatePickerOrder(const std::string& programFormat);
// The pickers' form as Qt writes it ("dd.MM.yyyy", "MM/dd/yyyy").
std::string datePickerFormat();
// Internal: the widget of a date picker.
QWidget* makeDatePickerWidget(QWidget* parent, bool showNone);

// Images addressed 1-based.
class ImageList {
public:
    ImageList(int width, int height);
    ~ImageList();
    int width() const { return w_; }
    int height() const { return h_; }
    int add(const QPixmap& pm);                      // number, 0 when refused (null image)
    int addBitmap(const std::string& resourceName);  // from the bitmap resources
    int addFile(const std::string& path);
    int count() const;
    QPixmap image(int no) const;

private:
    int w_, h_;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One image list a control shows. Set anew, the list before stays alive
// until the next one: the control still holds it until it is given the new
// list, and setting one of its lists reads the other.
class KeptImageList {
public:
    KeptImageList& operator=(std::shared_ptr<ImageList> list) {
        if (list == now_) return *this;
        before_ = std::move(now_);
        now_ = std::move(list);
        return *this;
    }
    ImageList* get() const { return now_.get(); }
    ImageList* operator->() const { return now_.get(); }
    explicit operator bool() const { return static_cast<bool>(now_); }
    friend bool operator==(const KeptImageList& l, std::nullptr_t) { return !l.now_; }

private:
    std::shared_ptr<ImageList> now_, before_;
};

// The image lists a control shows (controls do not own theirs), kept alive
// as long as the control's window; one set per window.
struct KeptImageLists {
    KeptImageList images, states;
};
KeptImageLists& keptImageLists(Control& control);
// Gives a list view without icons the row height of one with small icons:
// an empty image list one pixel wide and 16 high, kept with the control.
void setIconRowHeight(ListView& lv);

// Bitmap resources: ":/bitmaps/<name>.png|.bmp", then the folders added here.
QPixmap loadBitmap(const std::string& name);
void addBitmapFolder(const std::string& folder);

// Repeating timer; the tick runs on the event loop.
class Timer {
public:
    explicit Timer(std::function<void()> tick);
    ~Timer();
    void start(int intervalMs);
    void stop();
    bool isRunning() const;
    int interval() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamo::gui
