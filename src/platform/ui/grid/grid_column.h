#pragma once

#include <optional>

#include "platform/ui/edits/editor.h"

#include <QColor>
#include <functional>

namespace kavrel {

class DataSet;
class GridView;

/// What the footer shows under a column. The numbers are stored in saved layouts.
enum class Footer { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };
/// The numbers are stored in saved layouts.
enum class SortOrder { None = 0, Ascending = 1, Descending = 2 };

/// A column of a grid: a component of the form, named after its view and its field.
/// As an Editor it stands for its cell in the focused row.
class GridColumn : public Element, public Editor {
public:
    GridColumn();
    ~GridColumn() override;

    Property<int> Width{this};    ///< In pixels; 0 fits the caption and the first rows.
    Property<int> MinWidth{this}; ///< In pixels; the least that a fitted column gets.
    Property<bool> Editing{this, true};
    Property<bool> Focusing{this, true}; ///< Whether Tab and Enter stop in it.
    Property<bool> Sorting{this, true};
    Property<bool> Hidden{this};   ///< Not shown, and not offered to the user either.
    Property<bool> Required{this}; ///< Makes the field required.
    Property<Footer> Summary{this, Footer::None};
    Property<QString> SummaryFormat{this};
    Property<int> BandIndex{this};
    Property<QColor> Color{this};
    // Saved layouts carry these; a record always takes one line.
    int RowIndex = 0;
    int LineCount = 1;

    /// The footer counts only the records whose field of this name is true: where rows of several levels repeat
    /// each other's amounts, the lines of one level. Empty counts them all.
    QString SummaryCountedBy;
    /// An amount stored without its sign beside a column that names its side, as a balance and its side: the footer
    /// adds the amounts with the sign of their side and shows the total without it, and the footer of the side's
    /// column (with any Summary) shows the side of that total.
    struct Sides {
        QString fieldName;
        Value plus, minus; ///< the side's values that add and that take away
    };
    std::optional<Sides> SummarySides;

    /// Computes the cells of an unbound column from a record's position in the dataset. Without it an
    /// unbound column keeps what is entered into it for as long as the dataset stays open.
    std::function<Value(int record)> compute;

    GridView& view() const { return *view_; }
    /// Empty for an unbound column.
    const QString& FieldName() const { return fieldName_; }
    void setFieldName(const QString& fieldName);

    /// Its position among all columns of the view, hidden ones included.
    int Index() const;
    void setIndex(int index);
    /// Its position among the columns of its band.
    int ColIndex() const;

    SortOrder sortOrder() const;
    /// Adds it to the view's sort keys, after those there are, or takes it out.
    void setSortOrder(SortOrder order);
    /// Its level among the view's groupings; -1 when the view is not grouped by it.
    int GroupIndex() const;
    void setGroupIndex(int level);
    void ApplyBestFit();

    Field* field() const override;
    QString Text() const override;
    Value EditValue() const override;
    void setEditValue(const Value& value) override;
    void PostEditValue() override;
    bool EditModified() const override;
    bool canModify() const override;

protected:
    void changed() override;
    void storeFromUser(const Value& value) override;

private:
    friend class GridView;

    GridView* view_ = nullptr;
    QString fieldName_;
    // The field is asked for at each cell that is painted or measured, and found by name again only when the
    // dataset or its fields change.
    mutable const DataSet* foundIn_ = nullptr;
    mutable quint64 foundAmong_ = 0; ///< the dataset's fields' stamp when `found_` was found
    mutable Field* found_ = nullptr;
};

} // namespace kavrel
