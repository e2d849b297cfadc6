#include "platform/ui/edits/data_link.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/look/kept_label.h"
#include "platform/ui/look/palettes.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"

#include <QLabel>

namespace kavrel {

TupCustomEditLabel::TupCustomEditLabel(Element* edit)
    : Caption(edit->Caption), Visible(edit, true), upLabelPosition(edit, lpLeft), upLabelSpacing(edit, 3),
      Width(edit, 70), AutoSize(edit, false) {}

QRect TupCustomEditLabel::boundsBeside(const QRect& edit, const QSize& size) const {
    const int middle = edit.y() + (edit.height() - size.height()) / 2;
    switch (upLabelPosition) {
    case lpAbove:
        return {{edit.x(), edit.y() - size.height() - upLabelSpacing}, size};
    case lpBelow:
        return {{edit.x(), edit.y() + edit.height() + upLabelSpacing}, size};
    case lpRight:
        return {{edit.x() + edit.width() + upLabelSpacing, middle}, size};
    default:
        return {{edit.x() - size.width() - upLabelSpacing, middle}, size};
    }
}

CustomEdit::CustomEdit()
    : Editor(this), link_(std::make_unique<DataLink>([this](DataObserver::Change, Field* field) { dataChanged(field); },
                                                     [this] { commit(); })) {}

CustomEdit::~CustomEdit() {
    if (label_) {
        label_->hide();
        label_->deleteLater();
    }
}

void CustomEdit::bind(TupDataSource* source, const QString& fieldName) {
    fieldName_ = fieldName;
    found_ = {};
    link_->setSource(source);
    typing_ = false;
    changed();
}

TupDataSource* CustomEdit::DataSource() const { return link_->source(); }

DataSet* CustomEdit::dataSet() const { return link_->dataSet(); }

Field* CustomEdit::field() const {
    const DataSet* data = isBound() ? dataSet() : nullptr;
    if (!data)
        return nullptr;
    if (found_.data != data || found_.stamp != data->fieldsStamp())
        found_ = {data, data->fieldsStamp(), data->FindField(fieldName_)};
    return found_.field;
}

QString CustomEdit::Text() const {
    if (typing_)
        return typedText();
    return kind() == EditKind::Password ? EditValue().toString() : displayText(EditValue());
}

Value CustomEdit::EditValue() const {
    if (!isBound())
        return ownValue_;
    const Field* bound = field();
    return bound ? bound->value() : Null;
}

bool CustomEdit::canModify() const { return isBound() ? mayChange(DataSource()) : !Properties.ReadOnly; }

void CustomEdit::setEditValue(const Value& value) {
    const bool differs = !isBound() && ownValue_ != value;
    store(value, false);
    if (differs)
        Properties.OnEditValueChanged(*this);
}

void CustomEdit::setItemIndex(int index) {
    setEditValue(index >= 0 && index < int(choices().size()) ? choices()[index].value : Null);
}

void CustomEdit::storeFromUser(const Value& value) { store(value, true); }

void CustomEdit::store(const Value& value, bool byUser) {
    typing_ = false;
    refusedText_.clear();
    const Watched<CustomEdit> self(this);
    const auto show = qScopeGuard([&] {
        if (self && existingWidget())
            showValue(EditValue());
    });
    if (!isBound()) {
        ownValue_ = value;
        return;
    }
    if (!dataSet())
        throw Error(Name + " bir veri kaynağına bağlı değil.");
    Field& bound = dataSet()->FieldByName(fieldName_);
    if (!byUser) {
        if (!dataSet()->editing())
            dataSet()->Edit();
        bound = value;
    } else if (DataSource()->Edit()) {
        bound.enter(value);
    }
}

void CustomEdit::userTyped() {
    typing_ = true;
    if (isBound()) {
        bool editing = false;
        const auto refuse = qScopeGuard([&] {
            if (!editing)
                discard();
        });
        const Override beginning(storing_, true);
        editing = DataSource() && DataSource()->Edit();
        if (!editing)
            return;
        typedRecord_ = dataSet()->GetBookmark();
    }
    Properties.OnChange(*this);
}

void CustomEdit::userChose(const Value& value) {
    discard();
    if (canModify())
        acceptFromUser(value);
}

void CustomEdit::commit() {
    // Beginning the edit asks the controls for their input too, but this one is not finished.
    if (!typing_ || storing_)
        return;
    Value value;
    try {
        value = typedValue();
    } catch (const Error&) {
        // The user is told once: a command that meets the same refused typing stops here without a second message.
        const Form* owner = form();
        const bool told = std::exchange(refusedText_, typedText()) == typedText();
        if (told && owner && owner->inCommand()) {
            SetFocus();
            throw Abort();
        }
        throw;
    }
    refusedText_.clear();
    typing_ = false;
    const Watched<CustomEdit> self(this);
    try {
        acceptFromUser(value);
    } catch (...) {
        if (self)
            discard();
        throw;
    }
}

void CustomEdit::discard() {
    typing_ = false;
    refusedText_.clear();
    if (existingWidget())
        showValue(EditValue());
}

void CustomEdit::dataChanged(const Field* changedField) {
    Field* bound = field();
    if (changedField && changedField != bound && (!bound || bound->FieldKind == fkData))
        return;
    if (typing_ && !storing_)
        typing_ = bound && changedField != bound && dataSet()->editing() && dataSet()->GetBookmark() == typedRecord_;
    changed();
}

void CustomEdit::changed() {
    if (Field* bound = field())
        adoptField(*bound, Required);
    if (label_ && !Visible)
        label_->hide();
    Control::changed();
}

void CustomEdit::announceKey(KeyEvent& key) {
    const Watched<CustomEdit> self(this);
    Control::announceKey(key);
    if (self && !key.swallowed())
        announceEditorKey(key);
}

QWidget* CustomEdit::labelWidget() {
    if (!upEditLabel.Visible || (Caption->isEmpty() && !isBound()))
        return nullptr;
    if (!label_) {
        label_ = new KeptLabel;
        label_->setMinimumHeight(std::max(theme::controlHeight, label_->style()->pixelMetric(PM_ControlHeight)));
        QPalette palette;
        setEnabledColor(palette, QPalette::WindowText, theme::muted);
        label_->setPalette(palette);
        updateLabel();
    }
    return label_;
}

void CustomEdit::updateLabel() {
    const bool required = Required || (field() && field()->Required);
    const QString text = caption().trimmed();
    label_->setTextFormat(required ? Qt::RichText : Qt::PlainText);
    label_->setText(required ? text.toHtmlEscaped() + QString("&nbsp;<font color=%1>*</font>").arg(theme::danger.name())
                             : text);
    label_->setEnabled(Enabled);
}

void CustomEdit::updateWidget() {
    Control::updateWidget();
    if (isBound() && !field() && dataSet() && dataSet()->Active() && Visible)
        qWarning("%s is bound to the field %s, which %s lacks", qPrintable(Name), qPrintable(fieldName_),
                 qPrintable(dataSet()->Name));
    if (label_)
        updateLabel();
    if (!typing_)
        showValue(EditValue());
}

} // namespace kavrel
