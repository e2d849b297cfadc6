#pragma once

#include "platform/os/owned_part.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/edits/editor.h"

class QLabel;

namespace kavrel {

class CustomEdit;
class DataLink;
class DataSet;
class TupDataSource;

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

/// The caption beside an edit. It is shown, hidden and disabled with its edit.
struct TupCustomEditLabel {
    explicit TupCustomEditLabel(Element* edit);

    Property<QString>& Caption; ///< The edit's own Caption.
    Property<bool> Visible;
    // Only a free arrangement reads these; the others line all labels up on the left.
    Property<TLabelPosition> upLabelPosition;
    Property<int> upLabelSpacing;
    Property<int> Width;
    Property<bool> AutoSize;

    /// Where a label of a size stands beside an edit.
    QRect boundsBeside(const QRect& edit, const QSize& size) const;
};

/// An edit with its label. Bound to a field it shows and changes the current record; unbound it keeps
/// a value of its own. What the user types is stored when the focus leaves, or the record is posted.
class CustomEdit : public Control, public Editor {
public:
    CustomEdit();
    ~CustomEdit() override;

    TupCustomEditLabel upEditLabel{this};
    /// Marks the label, and makes the bound field required.
    Property<bool> Required{this};

    void bind(TupDataSource* source, const QString& fieldName);
    TupDataSource* DataSource() const;
    DataSet* dataSet() const;
    const QString& DataField() const { return fieldName_; }
    bool isBound() const { return !fieldName_.isEmpty(); }

    Field* field() const override;
    QString Text() const override;
    Value EditValue() const override;
    void setEditValue(const Value& value) override;
    void PostEditValue() override { commit(); }
    bool EditModified() const override { return typing_; }
    bool canModify() const override;

    /// Stores the value that a text stands for.
    void setText(const QString& text) { setEditValue(parse(text)); }
    void Clear() { setEditValue({}); }
    virtual void SelectAll() {}
    bool Checked() const { return isChecked(EditValue()); }
    void setChecked(bool checked) { setEditValue(checkValue(checked)); }
    /// The position of the value among Properties.Items(); -1 when it is none of them.
    int ItemIndex() const { return Properties.indexOf(EditValue()); }
    void setItemIndex(int index);

    void commit() override;
    void discard() override;
    bool takesFocus() const override { return true; }
    bool widens() const override { return true; }
    QWidget* labelWidget() override;
    void announceKey(KeyEvent& key) override;

protected:
    void changed() override;
    void updateWidget() override;
    void storeFromUser(const Value& value) override;

    /// The user changed the widget's text.
    void userTyped();
    /// The user picked a whole value, which is stored at once.
    void userChose(const Value& value);
    virtual QString typedText() const { return {}; }
    virtual Value typedValue() const { return parse(typedText()); }
    virtual void showValue(const Value& value) = 0;

private:
    void dataChanged(const Field* changedField);
    void store(const Value& value, bool byUser);
    void updateLabel();

    OwnedPart<DataLink> link_;
    QString fieldName_;
    struct FoundField {
        const DataSet* data = nullptr;
        quint64 stamp = 0;
        Field* field = nullptr;
    };
    mutable FoundField found_; ///< the bound field, asked after for each change of the record
    Value ownValue_;
    QPointer<QLabel> label_;
    quint64 typedRecord_ = 0;
    QString refusedText_; ///< typing that was refused, and has not changed since
    bool typing_ = false;
    bool storing_ = false;
};

/// One line of text, a number or a date, as Properties.Kind says.
class TupTextEdit : public CustomEdit {
public:
    void SelectAll() override;
    /// Opens the list or the calendar.
    void dropDown();
    bool DroppedDown() const;

    void handleKey(KeyEvent& key) override;
    void focusEntered() override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    QString typedText() const override;
    void showValue(const Value& value) override;
};

class TupCurrencyEdit : public TupTextEdit {
public:
    TupCurrencyEdit();
};

class TupDateEdit : public TupTextEdit {
public:
    TupDateEdit();
};

class TupDBDateEdit : public TupDateEdit {};

/// A text with a picker button.
class TupButtonEdit : public TupTextEdit {
public:
    TupButtonEdit();
};

/// The usual bound edit. Its picker button is hidden until its field turns out to have a lookup.
class TupDBTextButton : public TupTextEdit {};

/// One value out of a list.
class TupImageComboBox : public TupTextEdit {
public:
    TupImageComboBox();
};

class TupDBImageComboBox : public TupImageComboBox {};

enum TupInputType { esEdit, esButtonEdit, esLookUpCombo, esLookUpComboButtonEdit };

/// A list, a picker button, or both.
class TupDBText : public TupTextEdit {
public:
    TupDBText();
    ~TupDBText() override;

    QString upLookupSQL;
    QStringList upComboValues;
    Event<TupDBText&> OnButtonClick;

    TupInputType upInputType() const { return inputType_; }
    void setUpInputType(TupInputType type);

    /// Takes over a data source; its dataset is closed when the edit goes.
    void setUpTmpDS(std::unique_ptr<TupDataSource> source);
    TupDataSource* FUpTmpDS() const { return temporarySource_.get(); }
    /// Finds the row of that source whose first field begins with this edit's value.
    bool UpTmpDSLocate();

    void handleKey(KeyEvent& key) override;

private:
    TupInputType inputType_ = esLookUpComboButtonEdit;
    std::unique_ptr<TupDataSource> temporarySource_;
};

/// A tick box with its caption to the right.
class TupDBCheckBox : public CustomEdit {
public:
    TupDBCheckBox();

    bool widens() const override { return false; }
    QWidget* labelWidget() override { return nullptr; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    void showValue(const Value& value) override;
};

/// One of Properties.Items(), all in view.
class TupDBRadioGroup : public CustomEdit {
public:
    TupDBRadioGroup();

    Property<int> ColumnCount{this}; ///< 0 puts all on one line.

    void focusWidget() override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    void showValue(const Value& value) override;
};

/// Several lines of text. Without a Height it grows with the window.
class TupDBMemo : public CustomEdit {
public:
    TupDBMemo();

    Property<bool> WordWrap{this, true};
    Property<bool> Monospace{this};

    void addLine(const QString& line);
    /// Puts a text at the cursor, in place of the selection; with `keepSelection` in front of it.
    void insertText(const QString& text, bool keepSelection = false);
    QString SelText() const;
    void SelectAll() override;
    /// Selects `length` characters from `start`, and keeps them in sight.
    void select(int start, int length);
    int SelStart() const;
    int SelLength() const;

    bool grows() const override { return Height == 0; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    QString typedText() const override;
    void showValue(const Value& value) override;

private:
    int selStart_ = 0, selLength_ = 0; ///< until there is a widget
};

/// Several lines of formatted text, kept as HTML. Without a Height it grows with the window.
class TupDBRichEdit : public CustomEdit {
public:
    TupDBRichEdit();

    /// Puts a plain text at the cursor, in place of the selection; with `keepSelection` in front of it.
    void insertText(const QString& text, bool keepSelection = false);

    bool grows() const override { return Height == 0; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    QString typedText() const override;
    void showValue(const Value& value) override;
};

/// A picture, kept as the bytes of its file. Its own menu loads, pastes, saves and removes it.
class TupDBImage : public CustomEdit {
public:
    TupDBImage();

    /// Raises when the file is no picture.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;

    bool takesFocus() const override { return false; }
    bool grows() const override { return Height == 0; }

protected:
    QWidget* createWidget() override;
    void showValue(const Value& value) override;

private:
    void buildMenu();
};

// Any edit works unbound; these names read better then.
using TupCheckBox = TupDBCheckBox;
using TupRadioGroup = TupDBRadioGroup;
using TupMemo = TupDBMemo;
using TupImage = TupDBImage;

} // namespace kavrel
