#include "platform/ui/controls/displays.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/look/kept_label.h"
#include "platform/ui/look/theme.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace kavrel {
namespace {

class ClickableLabel final : public KeptLabel {
public:
    explicit ClickableLabel(TupLabel& label) : label_(&label) {}

private:
    void mouseReleaseEvent(QMouseEvent* event) override {
        KeptLabel::mouseReleaseEvent(event);
        if (label_)
            guarded([this] { label_->OnClick(*label_); });
    }

    Watched<TupLabel> label_;
};

class Rule final : public QWidget {
public:
    explicit Rule(bool horizontal) : horizontal_(horizontal) { horizontal ? setFixedHeight(9) : setFixedWidth(9); }

private:
    void paintEvent(QPaintEvent*) override {
        const QRect line = horizontal_ ? QRect(0, 4, width(), 1) : QRect(4, 5, 1, height() - 10);
        QPainter(this).fillRect(line, horizontal_ ? theme::line : theme::border);
    }

    bool horizontal_;
};

bool inRows(const Control& control) { return control.parent() && control.parent()->Arrange == Arrangement::Rows; }

} // namespace

QWidget* TupLabel::createWidget() { return new ClickableLabel(*this); }

void TupLabel::updateWidget() {
    Control::updateWidget();
    auto& label = *static_cast<QLabel*>(existingWidget());
    label.setTextFormat(RichText ? Qt::RichText : Qt::PlainText);
    label.setText(RichText ? toHtml(Caption) : QString(Caption).replace("\r\n", "\n").replace('\r', '\n'));
    label.setAlignment(Alignment);
    label.setWordWrap(WordWrap);

    if (Style == TextStyle::Heading || Style == TextStyle::Title) {
        QFont font = label.font();
        font.setWeight(QFont::DemiBold);
        if (Style == TextStyle::Title && FontSize == 0)
            font.setPointSize(13);
        label.setFont(font);
    }
    if ((Style == TextStyle::Muted || Style == TextStyle::Warning) && !FontColor->isValid()) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Style == TextStyle::Muted ? theme::muted : theme::danger);
        label.setPalette(palette);
    }
}

QWidget* ProgressBar::createWidget() {
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setFixedHeight(theme::spacing);
    return bar;
}

void ProgressBar::updateWidget() {
    Control::updateWidget();
    auto& bar = *static_cast<QProgressBar*>(existingWidget());
    bar.setMaximum(std::max(0, Max()));
    bar.setValue(std::clamp(Position(), 0, bar.maximum()));
}

bool Spacer::grows() const { return !line && inRows(*this); }

QWidget* Spacer::createWidget() { return line ? new Rule(inRows(*this)) : new QWidget; }

QWidget* WidgetHost::createWidget() { return make ? make() : new QWidget; }

} // namespace kavrel
