#include "platform/report/sections.h"

#include "platform/report/columns.h"

namespace kavrel::report {
namespace {

constexpr double DefaultMargin = 12;

class SectionReader {
public:
    SectionReader(Scope& scope, const Element::Styles& styles) : scope(scope), styles(styles) {}

    BandPointer band(const Node* node) const { return node ? std::make_unique<Band>(*node, scope, styles) : nullptr; }

    Section data(const Node& written) const {
        Section section{withColumnsAsBands(written)};
        const Node& node = section.node;
        if (node.has("where"))
            section.where = expression(node, "where");
        const auto own = [&](const Node& owner, const char* tag) {
            BandPointer made = band(owner.child(tag));
            if (made)
                section.fed.insert(section.fed.end(), made->aggregates.begin(), made->aggregates.end());
            return made;
        };
        section.header = own(node, "Header");
        section.row = own(node, "Row");
        section.footer = own(node, "Footer");
        section.empty = own(node, "Empty");
        for (const Node& child : node.children) {
            if (child.tag == "Group")
                section.groups.push_back({expression(child, "by"), own(child, "Header"), own(child, "Footer"),
                                          child.flag("keepTogether"), child.flag("repeatHeader")});
            else if (child.tag == "Data")
                section.details.push_back(data(child));
            else if (!QStringList{"Header", "Row", "Footer", "Empty"}.contains(child.tag))
                child.fail(QString("<%1> bir <Data> içinde olamaz.").arg(child.tag));
        }
        return section;
    }

private:
    script::Expression expression(const Node& node, const QString& attribute) const {
        try {
            return script::Expression(node[attribute], scope.program);
        } catch (const Error& error) {
            node.fail(attribute + ": " + error.message());
        }
    }

    Scope& scope;
    const Element::Styles& styles;
};

/// The section of this name, or the first with a dataset when the name is empty.
Section* dataSection(std::vector<Section>& sections, const QString& name) {
    for (Section& section : sections) {
        if (section.node.tag == "Data" && (name.isEmpty() || sameName(section.node["name"], name)))
            return &section;
        if (Section* detail = dataSection(section.details, name))
            return detail;
    }
    return nullptr;
}

QSizeF paperSize(const Node& page) {
    static const QHash<QString, QSizeF> papers = {{"A3", {297, 420}}, {"A4", {210, 297}}, {"A5", {148, 210}}};
    const QSizeF paper = papers.value(page.attributes.value("paper", "A4"));
    if (!paper.isValid())
        page.fail("Kâğıt A3, A4 ya da A5 olmalı.");
    const QSizeF turned = page.flag("landscape") ? paper.transposed() : paper;
    return {page.number("width", turned.width()), page.number("height", turned.height())};
}

} // namespace

Band::Band(const Node& node, Scope& scope, const Element::Styles& styles)
    : content(node, scope, styles, aggregates), outline(node["outline"], scope.program, {}),
      onBeforePrint(node["onBeforePrint"]), onAfterPrint(node["onAfterPrint"]), over(node["over"]),
      newPage(node.flag("newPage")) {
    for (const QString& procedure : {onBeforePrint, onAfterPrint}) {
        if (!procedure.isEmpty() && !scope.program.hasRoutine(procedure))
            node.fail(QString("Betikte '%1' yok.").arg(procedure));
    }
}

Sheet::Sheet(const Node& page, Scope& scope, const Element::Styles& styles) : size(paperSize(page)) {
    std::vector<double> margins = page.numbers("margin");
    if (margins.size() != 4)
        margins.assign(4, page.number("margin", DefaultMargin));
    body = QRectF({0, 0}, size).adjusted(margins[0], margins[1], -margins[2], -margins[3]);
    if (body.isEmpty())
        page.fail("Kenar boşlukları sayfaya sığmıyor.");
    look.apply(page);

    const SectionReader reader(scope, styles);
    header = reader.band(page.child("PageHeader"));
    footer = reader.band(page.child("PageFooter"));
    std::vector<const Band*> outsideData = {header.get(), footer.get()};
    for (const Node& child : page.children) {
        if (child.tag == "Data") {
            sections.push_back(reader.data(child));
        } else if (child.tag == "ReportTitle" || child.tag == "Band" || child.tag == "ReportSummary") {
            sections.push_back({.node = child, .row = reader.band(&child)});
            outsideData.push_back(sections.back().row.get());
        } else if (child.tag != "PageHeader" && child.tag != "PageFooter") {
            child.fail(QString("<%1> bir <Page> içinde olamaz.").arg(child.tag));
        }
    }
    for (const Band* band : outsideData) {
        if (!band || band->aggregates.empty())
            continue;
        Section* counted = dataSection(sections, band->over);
        if (!counted)
            page.fail(QString("Toplamı alınacak <Data> bulunamadı. %1").arg(band->over));
        counted->fed.insert(counted->fed.end(), band->aggregates.begin(), band->aggregates.end());
    }
}

} // namespace kavrel::report
