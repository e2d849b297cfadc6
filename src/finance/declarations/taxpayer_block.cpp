#include "finance/declarations/taxpayer_block.h"

#include "platform/data/dataset.h"

namespace kavrel {
namespace {

using Elements = std::initializer_list<std::pair<const char*, const char*>>;

void put(QStringList& text, const DataSet& company, const Elements& elements) {
    for (const auto& [element, column] : elements)
        text << declarationElement(element, company[column].AsString());
}

} // namespace

QString declarationElement(const QString& element, const QString& value) {
    return "<" + element + ">" + value.trimmed().toHtmlEscaped().replace("&quot;", "\"").replace("&#39;", "'") + "</" +
           element + ">";
}

QStringList taxpayerBlock(const DataSet& company) {
    const Elements taxpayer{{"vergiNo", "TAXNO"},         {"soyadi", "COMPANYNAME"}, {"adi", "COMPANYNAME2"},
                            {"ticSicilNo", "TICSICILNO"}, {"eposta", "EMAIL"},       {"alanKodu", "PHONEAREACODE"},
                            {"telNo", "PHONE1"}};
    QStringList text;
    text << "<mukellef>";
    put(text, company, taxpayer);
    text << "</mukellef>"
         << R"(<hsv sifat="kendisi">)";
    put(text, company, taxpayer);
    text << "</hsv>"
         << "<duzenleyen>";
    put(text, company,
        {{"vergiNo", "MMVERGINO"},
         {"soyadi", "MMSOYADI"},
         {"adi", "MMADI"},
         {"ticSicilNo", "MMTICSICILINO"},
         {"tcKimlikNo", "MMTCKIMLIKNO"},
         {"eposta", "MMEMAIL"},
         {"alanKodu", "MMALANKODU"},
         {"telNo", "MMTELNO"}});
    text << "</duzenleyen>"
         << "<gonderen>";
    put(text, company,
        {{"vergiNo", "MMVERGINO"},
         {"soyadi", "MMSOYADI"},
         {"adi", "MMADI"},
         {"tcKimlikNo", "MMTCKIMLIKNO"},
         {"ticSicilNo", "MMTICSICILINO"},
         {"eposta", "MMEMAIL"},
         {"alanKodu", "MMALANKODU"},
         {"telNo", "MMTELNO"}});
    text << "</gonderen>"
         << "<ymm>";
    put(text, company,
        {{"vergiNo", "YMMVERGINO"},
         {"soyadi", "YMMSOYADI"},
         {"adi", "YMMADI"},
         {"ticSicilNo", "YMMTICSICILINO"},
         {"eposta", "YMMEMAIL"},
         {"alanKodu", "YMMALANKODU"},
         {"telNo", "YMMTELNO"}});
    text << "</ymm>"
         << "</genel>";
    return text;
}

} // namespace kavrel
