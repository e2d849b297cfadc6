#pragma once

#include "platform/data/port.h"
#include "platform/sql/value.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace kavrel {

class DataSet;
class TfrmUpKartForm;

enum class UserEvent { BeforeEdit, BeforePost, BeforeDelete, BeforeSelect, BeforePrint };
enum class WizardResult { NotDefined, Accepted, Cancelled };

/// What a company has added to one card form without programming: fields, tables, conditional messages and entry
/// wizards. The form reports each step of its life; this class itself stands for a form without additions.
class UserFields {
public:
    virtual ~UserFields() = default;

    // Creation
    virtual void buildPages() {}
    /// Adds its columns and its join to the list, whose own statement is complete.
    virtual void extendList() {}
    /// Whether the list's join has a column of this name too.
    virtual bool hasField(const QString& /*name*/) const { return false; }

    // The record
    virtual void load(const Value& /*key*/) {}
    virtual void startNew() {}
    virtual void startEdit() {}
    /// The warning about required fields that are empty; blank when there are none.
    virtual QString missingValues() { return {}; }
    virtual void applyFormulas() {}
    virtual void save(const Value& /*key*/) {}
    virtual void remove(const Value& /*key*/) {}
    virtual bool allows(UserEvent) { return true; }
    /// The record's own fields, one row; null while the form has none open.
    virtual DataSet* values() { return nullptr; }
    virtual void showWizard() {}

    // The lines of a slip
    virtual void addLineFields() {}
    virtual void loadLine() {}
    /// Answers the line fields that changed.
    virtual QStringList applyLineFormulas() { return {}; }
    virtual void removeLines() {}
    virtual void saveLine() {}
    /// Writes the values of every line under the document's key: for a save that writes the lines itself, after
    /// `removeLines`.
    virtual void saveLines(const Value& /*key*/) {}
    virtual void removeLine() {}
    virtual WizardResult showLineWizard() { return WizardResult::NotDefined; }
};

/// The port behind the user-defined fields.
class CardCustomiser {
public:
    virtual ~CardCustomiser() = default;
    /// Called once while a form is created, when its tables are known.
    virtual std::unique_ptr<UserFields> attach(TfrmUpKartForm& form) = 0;

    // The definition windows
    virtual void defineFields(TfrmUpKartForm& form) = 0;
    virtual void defineTables(TfrmUpKartForm& form) = 0;
    virtual void defineLineFields(TfrmUpKartForm& form, const QString& lineNumberField) = 0;

    /// The fields defined on a table (such as "VE_ORDERSITEM_103_1"), in their order: each name with its caption.
    virtual std::vector<std::pair<QString, QString>> definedFields(const QString& /*definedTable*/) { return {}; }
};
inline Port<CardCustomiser> cardCustomiser{"Firma tanımlı alanlar"};

} // namespace kavrel
