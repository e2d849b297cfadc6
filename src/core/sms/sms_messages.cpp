#include "core/sms/sms_messages.h"

#include "core/text/fixed_fields.h"
#include "platform/data/dataset.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

QStringList linesOf(const QString& text) {
    QStringList lines = QString(text).remove('\r').split('\n');
    lines.removeAll(QString());
    return lines;
}

} // namespace

QString fillSmsTemplate(QString text, const DataSet& row) {
    for (const Field* field : row.Fields()) {
        const QString value = field->IsNull() ? QString() : field->AsString();
        text.replace(":" + field->FieldName(), value, Qt::CaseInsensitive);
    }
    return text;
}

std::vector<SmsDelivery> classicReportLines(const QString& reply) {
    std::vector<SmsDelivery> lines;
    for (const QString& line : linesOf(QString(reply).replace("<32>", " ").replace("<10>", "\n"))) {
        if (!line.contains(' '))
            lines.push_back({line, line});
        else
            lines.push_back({GetDelimitedField(line, 2, ' '), GetDelimitedField(line, 3, ' ')});
    }
    return lines;
}

std::vector<SmsDelivery> commandReportLines(const QString& reply) {
    std::vector<SmsDelivery> lines;
    for (const QString& line : linesOf(reply))
        lines.push_back({GetDelimitedField(line, 1, ' ').mid(1).left(100), GetDelimitedField(line, 2, ' ').trimmed()});
    return lines;
}

QString smsDeliveryStateText(const QString& state) {
    if (state == "3")
        return "Başarı İle Gönderildi";
    if (state == "5")
        return "İptal oldu veya GSM No formatına uygun değil";
    if (state == "6")
        return "İşlemde veya gönderilmeye çalışılıyor";
    if (state == "9")
        return "Göderim Başarısız";
    return state;
}

QString gsmLikePattern(const QString& number) {
    QString pattern;
    for (qsizetype i = 0; i + 1 < number.size(); i += 2)
        pattern += QString(number[i]) + "%" + number[i + 1] + "%";
    return pattern.mid(7);
}

} // namespace kavrel
