#include "platform/ui/edits/line_editor.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QtTest/QTest>

namespace kavrel {
namespace {

struct EditCase {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString placeholder = {};
};

QList<QFont> editFonts() {
    QFont bold = QApplication::font(), large = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    large.setPointSize(13);
    return {QApplication::font(), bold, large};
}

TEST_F(ScreenTest, AnEditShowsItsTextAsQLineEditDoes) {
    const EditCase cases[] = {
        {"Akın Kırtasiye"},
        {"1.234.567,89", Qt::AlignRight | Qt::AlignVCenter},
        {"31.12.2026", Qt::AlignHCenter | Qt::AlignVCenter},
        {"ğüşıöç İĞÜŞÖÇ", Qt::AlignLeft | Qt::AlignTop},
        {"120.01", Qt::AlignRight | Qt::AlignBottom},
        {"x", Qt::AlignRight | Qt::AlignTop},
        {""},
        {"", Qt::AlignLeft | Qt::AlignVCenter, "Aranacak metin"},
        {"  boşluklu  "},
        {"Sonunda\u00a0"},
        {"Sekme\tile"},
        {"Uzun bir açıklama, kutusuna sığmayacak kadar uzun bir metin"},
    };
    const QMargins margins[] = {{}, {4, 0, 4, 0}, {4, 0, 44, 0}};
    for (const QFont& font : editFonts())
        for (const EditCase& each : cases)
            for (const QMargins& margin : margins)
                for (const bool readOnly : {false, true})
                    for (const bool enabled : {true, false}) {
                        LineEditor kept;
                        QLineEdit plain;
                        for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
                            edit->setFont(font);
                            edit->resize(190, font.pointSize() > 10 ? 30 : 26);
                            edit->setText(each.text);
                            edit->setAlignment(each.alignment);
                            edit->setPlaceholderText(each.placeholder);
                            edit->setTextMargins(margin);
                            edit->setReadOnly(readOnly);
                            edit->setEnabled(enabled);
                        }
                        ASSERT_EQ(kept.grab().toImage(), plain.grab().toImage())
                            << each.text.toStdString() << " aligned " << int(each.alignment) << ", margins "
                            << margin.right() << (readOnly ? ", read only" : "") << (enabled ? "" : ", disabled")
                            << " in " << font.pointSize() << "pt";
                    }
}

TEST_F(ScreenTest, AClickPlacesTheCursorAsInQLineEditAfterTheTextChanged) {
    QWidget window;
    LineEditor kept(&window);
    QLineEdit plain(&window);
    plain.move(0, 40);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
        edit->resize(190, 26);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setText("1,00");
    }
    window.show();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain})
        edit->grab();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
        edit->setText("1.234.567,89");
        edit->grab();
    }
    for (const int x : {110, 150, 184}) {
        QTest::mouseClick(&kept, Qt::LeftButton, {}, {x, 13});
        QTest::mouseClick(&plain, Qt::LeftButton, {}, {x, 13});
        EXPECT_EQ(kept.cursorPosition(), plain.cursorPosition()) << x;
        window.setFocus();
        kept.setText(kept.text() == "1,00" ? "1.234.567,89" : "1,00");
        plain.setText(kept.text());
        for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain})
            edit->grab();
    }
}

} // namespace
} // namespace kavrel
