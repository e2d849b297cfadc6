#include "platform/report/paginator.h"

#include "platform/report/columns.h"
#include "platform/report/sections.h"

namespace kavrel::report {
namespace {

/// A header stays off the foot of a page unless there is this much room for a row under it.
constexpr double RoomForARow = 10;
constexpr size_t MostPages = 50'000;

bool showsSomething(const Box& box) {
    return box.typeface || box.borders || box.fill.isValid() || !box.picture.isNull();
}

/// A band laid out from height 0, not yet on a page.
struct Slab {
    std::vector<Box> boxes;
    double height = 0;

    /// Cuts off and answers what fits into `room`; a text is cut between its lines.
    Slab takeTop(double room) {
        Slab top{{}, room}, rest;
        for (Box& box : boxes) {
            if (box.rect.top() < room) {
                Box& upper = top.boxes.emplace_back(box);
                if (box.rect.bottom() <= room)
                    continue;
                upper.rect.setBottom(room);
                box.rect.setTop(room);
                box.picture = {};
                if (box.typeface) {
                    const double fitting = (upper.rect.height() - box.padding.height()) / box.typeface->lineHeight;
                    upper.lines = box.lines.mid(0, std::max(0, static_cast<int>(fitting)));
                    box.lines.remove(0, upper.lines.size());
                    box.rect.setHeight(std::max(box.rect.height(), box.lines.size() * box.typeface->lineHeight));
                }
            }
            box.rect.translate(0, -room);
            rest.height = std::max(rest.height, box.rect.bottom());
            rest.boxes.push_back(std::move(box));
        }
        *this = std::move(rest);
        return top;
    }
};

class Paginator {
public:
    Paginator(Sheet& sheet, Scope& scope, Pages& pages) : sheet(sheet), scope(scope), pages(pages) {}

    void run() {
        beginPage();
        for (Section& section : sheet.sections) {
            if (section.node.tag == "Data")
                printData(section);
            else
                print(section.row.get());
        }
        scope.lastPage = true;
        endPage();
        scope.lastPage = false;
    }

private:
    // Pages

    void beginPage() {
        if (pages.pages.size() >= MostPages)
            throw Error("Rapor çok uzun olduğu için durduruldu.");
        pages.pages.push_back({sheet.size, {}});
        scope.report.OnProgress(++scope.page);
        top = sheet.body.top();
        bottom = sheet.body.bottom() - (sheet.footer ? layOut(*sheet.footer).height : 0);
        putUnbroken(sheet.header.get());
        for (Band* header : repeatedHeaders)
            putUnbroken(header, false);
        freshTop = top;
        if (bottom - top < std::min(RoomForARow, sheet.body.height() / 4))
            throw Error("Rapor şablonu hatalı: başlık ve altlık sayfada yer bırakmıyor.");
    }

    void endPage() {
        // The totals of the page start again also after a page whose footer is not shown.
        if (sheet.footer && begins(*sheet.footer)) {
            Slab slab = layOut(*sheet.footer);
            top = sheet.body.bottom() - slab.height;
            put(*sheet.footer, std::move(slab));
        }
        restart(sheet.footer.get());
    }

    void breakPage() {
        endPage();
        beginPage();
    }

    // Bands

    /// Runs the band's script and answers whether the band is to be printed.
    bool begins(Band& band) {
        if (!band.onBeforePrint.isEmpty())
            scope.program.call(scope, band.onBeforePrint);
        return band.content.visible();
    }

    Slab layOut(Band& band) {
        Slab slab;
        slab.height =
            band.content.layOut(sheet.look.inherited(), {sheet.body.left(), 0}, sheet.body.width(), slab.boxes);
        return slab;
    }

    void addToPage(Slab slab) {
        for (Box& box : slab.boxes) {
            box.rect.translate(0, top);
            if (showsSomething(box))
                pages.pages.back().boxes.push_back(std::move(box));
        }
        top += slab.height;
    }

    /// `listed` puts the band's entry into the preview's outline; a heading repeated on a page is listed once.
    void put(Band& band, Slab slab, bool listed = true) {
        if (const QString entry = listed ? band.outline.filled(scope) : QString(); !entry.isEmpty())
            pages.outline.push_back({entry, scope.page - 1, top});
        addToPage(std::move(slab));
        if (!band.onAfterPrint.isEmpty())
            scope.program.call(scope, band.onAfterPrint);
        scope.report.OnAfterPrint();
    }

    void putUnbroken(Band* band, bool listed = true) {
        if (band && begins(*band))
            put(*band, layOut(*band), listed);
    }

    /// Prints a band, on the next page when it and `roomAfter` do not fit. `counting` are the aggregates that
    /// already hold its row, which the totals of the page that it leaves must not.
    void print(Band* band, double roomAfter = 0, const Aggregates& counting = {}) {
        if (!band || !begins(*band))
            return;
        Slab slab = layOut(*band);
        if (top > freshTop && (band->newPage || top + slab.height + roomAfter > bottom + 0.01)) {
            for (const auto& aggregate : counting)
                aggregate->dropLastRow();
            breakPage();
            for (const auto& aggregate : counting)
                aggregate->addRow(scope);
            slab = layOut(*band);
        }
        while (top + slab.height > bottom + 0.01) {
            addToPage(slab.takeTop(bottom - top));
            breakPage();
        }
        put(*band, std::move(slab));
    }

    static void restart(const Band* band) {
        if (!band)
            return;
        for (const auto& aggregate : band->aggregates)
            aggregate->restart();
    }

    // Rows

    void printData(Section& section) {
        Source* source = scope.source(section.node["dataset"].toUpper());
        if (!source)
            section.node.fail(QString("'%1' adında bir veri kümesi yok.").arg(section.node["dataset"]));
        const NamedObject* named = scope.report.FindObject(section.node["name"]);
        if (named && !named->visible)
            return;

        const int outerRow = source->row;
        scope.running.push_back(source);
        const std::vector<int> rows = chosenRows(section, *source);
        if (rows.empty())
            print(section.empty.get());
        else
            printRows(section, *source, rows);
        scope.running.pop_back();
        scope.moveTo(*source, outerRow);
    }

    std::vector<int> chosenRows(const Section& section, Source& source) {
        std::vector<int> rows;
        for (int row = 0; row < source.data->rowCount(); ++row) {
            scope.moveTo(source, row);
            if (!section.where || section.where->evaluate(scope).toBool())
                rows.push_back(row);
        }
        return rows;
    }

    void printRows(Section& section, Source& source, const std::vector<int>& rows) {
        source.line = 0;
        scope.moveTo(source, rows.front());
        const size_t pagesBefore = pages.pages.size();
        const bool onFreshPage = top <= freshTop;
        print(section.header.get(), RoomForARow);
        // A header that begins a page leaves it fresh, as the repeated one does on the pages after.
        if (onFreshPage || pages.pages.size() != pagesBefore)
            freshTop = top;
        repeatedHeaders.push_back(section.header.get());

        Values openKeys;
        for (size_t place = 0; place < rows.size(); ++place) {
            scope.moveTo(source, rows[place]);
            Values keys;
            for (const Group& group : section.groups)
                keys.push_back(group.key.evaluate(scope));
            const auto same = [](const Value& left, const Value& right) { return compareValues(left, right) == 0; };
            const size_t kept = std::ranges::mismatch(openKeys, keys, same).in1 - openKeys.begin();
            if (kept < openKeys.size()) {
                scope.moveTo(source, rows[place - 1]);
                closeGroups(section, kept);
                scope.moveTo(source, rows[place]);
            }
            for (size_t level = kept; level < keys.size(); ++level) {
                if (section.groups[level].keepTogether)
                    keepTogether(section, source, rows, place, level);
                print(section.groups[level].header.get(), RoomForARow);
                if (section.groups[level].repeatHeader)
                    repeatedHeaders.push_back(section.groups[level].header.get());
            }
            openKeys = std::move(keys);
            printRow(section, source);
        }
        closeGroups(section, 0);
        print(section.footer.get());
        repeatedHeaders.pop_back();
        restart(section.footer.get());
        restart(section.row.get());
    }

    double heightOf(Band* band) { return band && band->content.visible() ? layOut(*band).height : 0; }

    /// Begins a new page when the group from `place` on does not fit on this one but would on a fresh one. Only its
    /// own header, rows and footer are measured, without running their scripts.
    void keepTogether(Section& section, Source& source, const std::vector<int>& rows, size_t place, size_t level) {
        if (top <= freshTop)
            return;
        const auto keysUpTo = [&] {
            Values keys;
            for (size_t outer = 0; outer <= level; ++outer)
                keys.push_back(section.groups[outer].key.evaluate(scope));
            return keys;
        };
        const Values own = keysUpTo();
        const Group& group = section.groups[level];
        double height = heightOf(group.header.get());
        size_t end = place;
        for (; end < rows.size(); ++end) {
            scope.moveTo(source, rows[end]);
            if (!std::ranges::equal(keysUpTo(), own, [](const Value& left, const Value& right) {
                    return compareValues(left, right) == 0;
                }))
                break;
            height += heightOf(section.row.get());
            if (top + height > bottom + 0.01 && height > bottom - freshTop)
                break; // longer than a page: it is split anyway
        }
        scope.moveTo(source, rows[std::max(end, place + 1) - 1]);
        height += heightOf(group.footer.get());
        scope.moveTo(source, rows[place]);
        if (top + height > bottom + 0.01 && height <= bottom - freshTop)
            breakPage();
    }

    void printRow(Section& section, Source& source) {
        ++source.line;
        // The program's detail queries follow its cursor.
        if (!section.details.empty() && !source.ownQuery)
            source.data->moveTo(source.row);
        for (const auto& aggregate : section.fed)
            aggregate->addRow(scope);
        print(section.row.get(), section.details.empty() ? 0 : RoomForARow, section.fed);
        for (Section& detail : section.details)
            printData(detail);
    }

    void closeGroups(Section& section, size_t kept) {
        for (size_t level = section.groups.size(); level-- > kept;) {
            print(section.groups[level].footer.get());
            restart(section.groups[level].footer.get());
            if (section.groups[level].repeatHeader)
                repeatedHeaders.pop_back();
        }
    }

    Sheet& sheet;
    Scope& scope;
    Pages& pages;
    double top = 0, bottom = 0;
    double freshTop = 0; ///< under the headers, where nothing has been printed yet
    std::vector<Band*> repeatedHeaders;
};

Element::Styles stylesOf(const Node& root) {
    Element::Styles styles;
    for (const auto& nodes : {columnStyles(), root.children}) {
        for (const Node& node : nodes) {
            if (node.tag == "Style")
                styles[node["name"]] = node;
        }
    }
    return styles;
}

void fillInTotalPages(Pages& pages) {
    for (PrintedPage& page : pages.pages) {
        for (Box& box : page.boxes)
            box.lines.replaceInStrings(QString(Scope::TotalPagesMark), QString::number(pages.pages.size()));
    }
}

} // namespace

Pages paginate(const Node& root, Scope& scope) {
    Pages pages{.title = root["title"]};
    const Element::Styles styles = stylesOf(root);
    scope.program.run(scope);
    for (const Node& node : root.children) {
        if (node.tag == "Page") {
            Sheet sheet(node, scope, styles);
            Paginator(sheet, scope, pages).run();
        }
    }
    fillInTotalPages(pages);
    return pages;
}

} // namespace kavrel::report
