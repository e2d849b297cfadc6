#include "platform/ui/look/kept_label.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>

namespace kavrel {
namespace {

/// Sets a label up as the case says.
struct LabelCase {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<void(QLabel&)> more = [](QLabel&) {};

    void apply(QLabel& label) const {
        label.setText(text);
        label.setAlignment(alignment);
        more(label);
    }
};

TEST_F(ScreenTest, AKeptLabelAsksForTheSizesOfAPlainOne) {
    QFont title = QApplication::font();
    title.setWeight(QFont::DemiBold);
    title.setPointSize(13);
    const LabelCase setups[] = {
        {"Müşteri Adı"},
        {"Toplam 1.234.567,89 ₺", Qt::AlignRight | Qt::AlignVCenter},
        {"  Döviz Tarih  ", Qt::AlignCenter},
        {"Ödeme Planı", Qt::AlignRight | Qt::AlignBottom, [&](QLabel& label) { label.setFont(title); }},
        {"İĞÜŞÖÇ ığüşöç", Qt::AlignLeft, [](QLabel& label) { label.setMinimumHeight(30); }},
        {"Kasa", Qt::AlignLeft, [](QLabel& label) { label.setMinimumSize(140, 12); }},
        {"Açıklama", Qt::AlignLeft, [](QLabel& label) { label.setContentsMargins(18, 10, 7, 3); }},
        {QString(240, u'ş')},
        // What the kept lines leave to QLabel.
        {""},
        {"İki\nsatır"},
        {"Kaydet && Çık"},
        {"<b>Kalın</b>"},
        {"Tarih", Qt::AlignLeft, [](QLabel& label) { label.setTextFormat(Qt::RichText); }},
        {"Uzun bir açıklama metni", Qt::AlignLeft, [](QLabel& label) { label.setWordWrap(true); }},
        {"Kenarlı", Qt::AlignLeft, [](QLabel& label) { label.setMargin(4); }},
        {"Girintili", Qt::AlignLeft, [](QLabel& label) { label.setIndent(12); }},
        {"Çerçeveli", Qt::AlignLeft, [](QLabel& label) { label.setFrameShape(QFrame::Box); }},
        {"Seçilir", Qt::AlignLeft, [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    };
    for (const LabelCase& setup : setups) {
        KeptLabel kept;
        QLabel plain;
        setup.apply(kept);
        setup.apply(plain);
        EXPECT_EQ(kept.sizeHint(), plain.sizeHint()) << setup.text.toStdString();
        EXPECT_EQ(kept.minimumSizeHint(), plain.minimumSizeHint()) << setup.text.toStdString();
    }
}

TEST_F(ScreenTest, AKeptLabelMeasuresItsTextAsItChanges) {
    KeptLabel label("Fiş No");
    const QSize before = label.sizeHint();
    label.setText("Fiş No ve Tarihi");
    QLabel plain("Fiş No ve Tarihi");
    EXPECT_GT(label.sizeHint().width(), before.width());
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    QFont larger = label.font();
    larger.setPointSize(larger.pointSize() + 4);
    label.setFont(larger);
    plain.setFont(larger);
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
}

} // namespace
} // namespace kavrel
