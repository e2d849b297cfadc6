#include "platform/ui/edits/editor.h"

#include "platform/data/data_source.h"
#include "platform/data/formats.h"
#include "platform/data/typed_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kavrel {
namespace {

/// Lists come from SQL and from code, so 20, 20.00 and "20" must be the same item, and "E" the same as a padded
/// "E ". A value that is all blank stays itself, so that a blank, a tab and nothing are three items.
QString keyOf(const Value& value) {
    if (value.isNumber()) {
        // Qt writes a whole number below 10^15 as its digits; they are written here at less cost, as an edit and a
        // column look their value up in the list at each showing.
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) < 1e15 && !(number == 0 && std::signbit(number))) {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(number));
            return QString::fromLatin1(digits, written.ptr - digits);
        }
        return QString::number(number, 'g', 15);
    }
    const QString text = value.toString(), trimmed = text.trimmed();
    return trimmed.isEmpty() ? text.left(1) : trimmed;
}

bool hasOwnLabel(const Field& field) {
    return !field.DisplayLabel.isEmpty() && field.DisplayLabel != field.FieldName();
}

QString plainText(const Value& value) {
    if (value.kind() == Value::Kind::DateTime)
        return formatDate(value.toDateTime());
    return value.isNumber() ? formatNumber(value.toDouble()) : value.toString();
}

bool isDateKind(EditKind kind) { return kind >= EditKind::Date && kind <= EditKind::Time; }

QString datePattern(EditKind kind) {
    return kind == EditKind::Date ? "dd.mm.yyyy" : kind == EditKind::Time ? "hh:nn" : "dd.mm.yyyy hh:nn";
}

Value parseTime(const QString& text) {
    for (const char* pattern : {"h:m:s", "h:m", "h.m", "hhmm", "h"}) {
        if (const QTime time = QTime::fromString(text, pattern); time.isValid())
            return time;
    }
    throw Error(QString("'%1' geçerli bir saat değil.").arg(text));
}

} // namespace

EditProperties::EditProperties(Element* element)
    : Kind(element, EditKind::Automatic), ReadOnly(element), PickerButton(element), PickerIcon(element, "search"),
      DropDownButton(element, true), DisplayFormat(element), Alignment(element), MaxLength(element), UpperCase(element),
      Placeholder(element), itemsVersion_(element) {}

void EditProperties::setItems(ChoiceItems items) {
    // Screens fill their choices again as each record is shown, mostly with the ones that they hold.
    const auto same = [](const ChoiceItem& held, const ChoiceItem& given) {
        return held.value.kind() == given.value.kind() && held.value == given.value &&
               held.description == given.description && held.icon == given.icon;
    };
    if (std::ranges::equal(items_, items, same))
        return;
    items_ = std::move(items);
    positions_.clear();
    for (int index = int(items_.size()) - 1; index >= 0; --index)
        positions_[keyOf(items_[index].value)] = index;
    itemsVersion_ = itemsVersion_ + 1;
}

void EditProperties::addItem(const Value& value, const QString& description) {
    if (!positions_.contains(keyOf(value)))
        positions_[keyOf(value)] = int(items_.size());
    items_.push_back({value, description});
    itemsVersion_ = itemsVersion_ + 1;
}

int EditProperties::indexOf(const Value& value) const { return positions_.value(keyOf(value), -1); }

EditKind Editor::kind() const {
    if (Properties.Kind != EditKind::Automatic)
        return Properties.Kind;
    const Field* bound = field();
    if (!bound)
        return EditKind::Text;
    switch (bound->DataType) {
    case ftBoolean:
        return EditKind::Check;
    case ftTime:
        return EditKind::Time;
    case ftMemo:
        return EditKind::Memo;
    case ftBlob:
        return EditKind::Picture;
    default:
        return bound->isNumber() ? EditKind::Number : bound->isDate() ? EditKind::Date : EditKind::Text;
    }
}

Qt::Alignment Editor::alignment() const {
    if (Properties.Alignment())
        return Properties.Alignment;
    return kind() == EditKind::Number ? Qt::AlignRight : kind() == EditKind::Check ? Qt::AlignHCenter : Qt::AlignLeft;
}

QString Editor::caption() const {
    const Field* bound = field();
    if (!element_->Caption->isEmpty() || !bound)
        return element_->Caption;
    if (hasOwnLabel(*bound))
        return bound->DisplayLabel;
    const QString known = fieldCatalog ? fieldCatalog->caption(bound->FieldName()) : QString();
    return known.isEmpty() ? bound->FieldName() : known;
}

const ChoiceItems& Editor::choices() const {
    if (!askedCatalog_ && Properties.Items().empty() && Properties.Kind == EditKind::Choice && fieldCatalog &&
        field()) {
        askedCatalog_ = true;
        const_cast<EditProperties&>(Properties).setItems(fieldCatalog->choices(*field()));
    }
    return Properties.Items();
}

QString Editor::displayText(const Value& value) const {
    const EditKind shownAs = kind();
    if (shownAs == EditKind::Choice) {
        const ChoiceItems& items = choices();
        if (const int index = Properties.indexOf(value); index >= 0)
            return items[index].description;
        return value == Value(0) ? QString() : plainText(value);
    }
    if (shownAs == EditKind::Check)
        return isChecked(value) ? "Evet" : "Hayır";
    if (value.isNull() || shownAs == EditKind::Picture)
        return {};
    if (shownAs == EditKind::Password)
        return value.toString().isEmpty() ? "" : "••••••";

    const Field* bound = field();
    const QString& format = Properties.DisplayFormat;
    if (shownAs == EditKind::Number && value.isNumber() && !format.isEmpty())
        return formatNumber(value.toDouble(), format);
    if (isDateKind(shownAs) && value.kind() == Value::Kind::DateTime &&
        (!format.isEmpty() || isDateKind(Properties.Kind)))
        return formatDate(value.toDateTime(), format.isEmpty() ? datePattern(shownAs) : format);
    return bound ? bound->textOf(value) : plainText(value);
}

QString Editor::editText(const Value& value) const {
    switch (kind()) {
    case EditKind::Number:
        return field() && field()->isNumber() ? field()->editTextOf(value) : plainText(value);
    case EditKind::Date:
    case EditKind::DateTime:
    case EditKind::Time:
        if (value.kind() == Value::Kind::DateTime && isDateKind(Properties.Kind))
            return formatDate(value.toDateTime(), datePattern(kind()));
        return plainText(value);
    case EditKind::Password:
        return value.toString();
    default:
        return displayText(value);
    }
}

Value Editor::parse(const QString& text) const {
    const EditKind typedAs = kind();
    const QString trimmed = text.trimmed();
    if (typedAs == EditKind::Choice)
        return parseChoice(trimmed);
    if (typedAs == EditKind::Check)
        return checkValue(QStringList{"1", "e", "evet", "true"}.contains(trimmed, Qt::CaseInsensitive));
    if (typedAs == EditKind::Time)
        return trimmed.isEmpty() ? Null : parseTime(trimmed);
    if (const Field* bound = field();
        bound && !(bound->isText() && (typedAs == EditKind::Number || isDateKind(typedAs)))) {
        refuseUnfitText(*bound, text);
        return bound->parse(Properties.UpperCase ? upperTurkish(text) : text);
    }

    if (typedAs == EditKind::Number || typedAs == EditKind::Color) {
        if (const auto number = readNumber(trimmed); number || trimmed.isEmpty())
            return number ? Value(*number) : Null;
        throw Error(QString("'%1' geçerli bir sayı değil.").arg(trimmed));
    }
    if (isDateKind(typedAs)) {
        if (const auto date = readDate(trimmed); date || trimmed.isEmpty())
            return date ? Value(*date) : Null;
        throw Error(QString("'%1' geçerli bir tarih değil.").arg(trimmed));
    }
    return Properties.UpperCase ? upperTurkish(text) : text;
}

int Editor::typedLengthLimit() const {
    if (Properties.PickerButton)
        return 0;
    const Field* bound = field();
    if (bound && (bound->isNumber() || bound->isDate() || bound->DataType == ftBoolean))
        return 0;
    const int size = bound && bound->isText() ? bound->Size : 0;
    const int own = Properties.MaxLength();
    return own > 0 && (size == 0 || own < size) ? own : size;
}

/// A paste is refused whole rather than cut, and the edit keeps it for correcting.
void Editor::refuseUnfitText(const Field& bound, const QString& text) const {
    if (bound.isNumber() || bound.isDate() || bound.DataType == ftBoolean)
        return;
    if (kind() != EditKind::Memo && hasControlCharacter(text))
        throw Error(QString("%1 tek satırlık bir alandır: sekme ve satır sonu alamaz.").arg(bound.DisplayLabel));
    // A lookup also takes what is longer than its code, such as a barcode, and finds the card by it.
    bound.refuseUnfitText(text, Properties.MaxLength() > 0 && !Properties.PickerButton ? Properties.MaxLength() : 0);
}

Value Editor::parseChoice(const QString& text) const {
    const QString wanted = lowerTurkish(text);
    const ChoiceItem* beginning = nullptr;
    for (const ChoiceItem& item : choices()) {
        const QString description = lowerTurkish(item.description.trimmed());
        if (description == wanted)
            return item.value;
        if (!beginning && description.startsWith(wanted))
            beginning = &item;
    }
    if (text.isEmpty())
        return {};
    if (beginning)
        return beginning->value;
    if (const int index = Properties.indexOf(text); index >= 0)
        return choices()[index].value;
    const QString label = field() ? field()->DisplayLabel : element_->Caption();
    throw Error(QString("%1: '%2' listede yok.").arg(label, quotedInMessage(text)));
}

bool Editor::isChecked(const Value& value) const {
    if (!Properties.ValueChecked.isNull())
        return keyOf(value) == keyOf(Properties.ValueChecked);
    if (value.isText())
        return QStringList{"1", "true"}.contains(value.toString().trimmed(), Qt::CaseInsensitive);
    return value.toBool();
}

Value Editor::checkValue(bool checked) const {
    if (Properties.ValueChecked.isNull())
        return checked;
    return checked ? Properties.ValueChecked : Properties.ValueUnchecked;
}

void Editor::adoptField(Field& field, bool required) {
    if (!element_->Caption->isEmpty() && !hasOwnLabel(field))
        field.DisplayLabel = element_->Caption;
    if (required)
        field.Required = true;
}

bool Editor::mayChange(const TupDataSource* source) const {
    const Field* bound = field();
    if (Properties.ReadOnly || !source || !bound || bound->ReadOnly || bound->FieldKind == fkCalculated)
        return false;
    return bound->dataSet().editing() || (bound->dataSet().Active() && source->AutoEdit);
}

void Editor::acceptFromUser(Value value) {
    const Watched<Element> self(element_);
    Properties.OnValidate(*this, value);
    storeFromUser(value);
    if (self)
        Properties.OnEditValueChanged(*this);
}

void Editor::announceEditorKey(KeyEvent& key) {
    const Watched<Element> self(element_);
    Properties.OnKeyDown(*this, key);
    if (self && !key.Text.isEmpty())
        Properties.OnKeyPress(*this, key);
}

} // namespace kavrel
