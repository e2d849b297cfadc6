#include "reports/queries/query_diagram.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/dialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWidget>

namespace kavrel {

using visualquery::JoinKind;

namespace {

constexpr int BoxWidth = 190;
constexpr int LineHeight = 18;
constexpr int Check = 11;

QString kindCaption(JoinKind kind) {
    switch (kind) {
    case JoinKind::Inner:
        return "=";
    case JoinKind::Left:
        return "*=";
    case JoinKind::Right:
        return "=*";
    case JoinKind::Full:
        return "*=*";
    }
    return "=";
}

} // namespace

class DiagramWidget final : public QWidget {
public:
    explicit DiagramWidget(QueryDiagram& diagram) : diagram(diagram) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        fitContent();
    }

    /// Large enough for every box, so that the scroll area around it reaches them all.
    void fitContent() {
        QRect all(0, 0, 300, 160);
        if (diagram.query) {
            for (int table = 0; table < int(diagram.query->tables.size()); ++table)
                all = all.united(diagram.boxOf(table).adjusted(0, 0, 20, 20));
        }
        setMinimumSize(all.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const BuilderOptions& options = *diagram.options;
        painter.fillRect(rect(), options.palette[BuilderOptions::WorkSpace]);
        if (!diagram.query)
            return;
        const visualquery::Query& query = *diagram.query;
        painter.setRenderHint(QPainter::Antialiasing);
        for (const visualquery::Link& link : query.links)
            paintLink(painter, query, link);
        for (int table = 0; table < int(query.tables.size()); ++table)
            paintTable(painter, query, table);
        if (dragging && dragging->row >= 0) {
            painter.setPen(QPen(options.palette[BuilderOptions::ActiveCaption], 1, Qt::DashLine));
            painter.drawLine(diagram.lineOf(dragging->table, dragging->row).center(), pointer);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        guarded([&] {
            const QPoint point = event->pos();
            const QueryDiagram::Spot spot = diagram.spotAt(point);
            diagram.chosen_ = spot.table;
            if (event->button() == Qt::RightButton)
                return menuAt(point, spot, event->globalPosition().toPoint());
            if (spot.table < 0)
                return update();
            visualquery::Table& table = diagram.query->tables[spot.table];
            if (spot.row >= int(table.columns.size()))
                return diagram.editParameter ? diagram.editParameter(spot.table, spot.row - int(table.columns.size()))
                                             : void();
            if (spot.row >= 0 && point.x() < diagram.lineOf(spot.table, spot.row).left() + Check + 8) {
                diagram.toggle(spot.table, table.columns[spot.row]);
                return;
            }
            dragging = spot;
            grabOffset = point - table.place;
            pointer = point;
            update();
        });
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging)
            return;
        pointer = event->pos();
        if (dragging->row < 0)
            diagram.query->tables[dragging->table].place =
                QPoint(std::max(0, pointer.x() - grabOffset.x()), std::max(0, pointer.y() - grabOffset.y()));
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        guarded([&] {
            const auto from = dragging;
            dragging.reset();
            update();
            if (!from || from->row < 0 || !diagram.options->has(BuilderOptions::DragFieldName))
                return;
            const QueryDiagram::Spot to = diagram.spotAt(event->pos());
            const auto& tables = diagram.query->tables;
            if (to.table < 0 || to.table == from->table || to.row < 0 || to.row >= int(tables[to.table].columns.size()))
                return;
            diagram.link(from->table, tables[from->table].columns[from->row], to.table,
                         tables[to.table].columns[to.row]);
        });
    }

    void focusOutEvent(QFocusEvent*) override { update(); }
    void focusInEvent(QFocusEvent*) override { update(); }

private:
    void paintTable(QPainter& painter, const visualquery::Query& query, int index) {
        const BuilderOptions& options = *diagram.options;
        const visualquery::Table& table = query.tables[index];
        const QRect box = diagram.boxOf(index);
        const bool active = index == diagram.chosen_ && (hasFocus() || !options.has(BuilderOptions::HideInactive));
        painter.setBrush(options.palette[BuilderOptions::TableClient]);
        painter.setPen(options.flatObjects ? QPen(QColor("#b8c2cf")) : QPen(QColor("#7b8798"), 1));
        painter.drawRect(box);
        if (!options.flatObjects) {
            // The frame: raised, etched, bumped or sunken, by which of its edges are light.
            const bool lightTopLeft = options.frameStyle == 0 || options.frameStyle == 2;
            const QRect inner = box.adjusted(1, 1, -1, -1);
            painter.setPen(lightTopLeft ? QColor(Qt::white) : QColor("#9aa5b4"));
            painter.drawLine(inner.topLeft(), inner.bottomLeft());
            painter.setPen(lightTopLeft ? QColor("#9aa5b4") : QColor(Qt::white));
            painter.drawLine(inner.topRight(), inner.bottomRight());
            painter.drawLine(inner.bottomLeft(), inner.bottomRight());
            if (options.frameStyle == 1 || options.frameStyle == 2)
                painter.drawRect(inner.adjusted(1, 1, -1, -1));
        }
        const QRect title(box.left(), box.top(), box.width(), LineHeight + 4);
        painter.fillRect(title.adjusted(1, 1, 0, 0),
                         options.palette[active ? BuilderOptions::ActiveCaption : BuilderOptions::InactiveCaption]);
        painter.setPen(Qt::white);
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        const QString caption = table.alias.isEmpty() ? table.name : table.name + " " + table.alias;
        painter.drawText(title.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(caption, Qt::ElideRight, title.width() - 10));
        painter.setFont(font());
        for (int row = 0; row < int(table.columns.size()); ++row) {
            const QRect line = diagram.lineOf(index, row);
            const bool selected = query.isSelected(index, table.columns[row]);
            const QRect tick(line.left() + 4, line.center().y() - Check / 2, Check, Check);
            painter.setPen(QColor("#7b8798"));
            painter.setBrush(options.flatButtons ? Qt::NoBrush : QBrush(QColor("#f7f9fb")));
            painter.drawRect(tick);
            if (selected) {
                painter.setPen(QPen(options.palette[BuilderOptions::SelectedItemText], 2));
                painter.drawLine(tick.left() + 2, tick.center().y(), tick.center().x() - 1, tick.bottom() - 2);
                painter.drawLine(tick.center().x() - 1, tick.bottom() - 2, tick.right() - 2, tick.top() + 2);
            }
            painter.setPen(options.palette[selected ? BuilderOptions::SelectedItemText : BuilderOptions::ItemText]);
            QString text = table.columns[row];
            if (options.has(BuilderOptions::ShowFieldType) && row < table.columnTypes.size())
                text += "  " + table.columnTypes[row];
            painter.drawText(line.adjusted(Check + 10, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight, line.width() - Check - 14));
        }
        for (int p = 0; p < int(table.parameters.size()); ++p) {
            const QRect line = diagram.lineOf(index, int(table.columns.size()) + p);
            painter.fillRect(line.adjusted(1, 0, -1, 0), options.palette[BuilderOptions::ActiveCondition]);
            painter.setPen(options.palette[BuilderOptions::ConditionItemText]);
            const visualquery::Parameter& parameter = table.parameters[p];
            painter.drawText(line.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             parameter.name + " = " + (parameter.value ? parameter.literal() : QString("?")));
        }
    }

    void paintLink(QPainter& painter, const visualquery::Query& query, const visualquery::Link& link) {
        const int leftRow = int(query.tables[link.left].columns.indexOf(link.leftColumn));
        const int rightRow = int(query.tables[link.right].columns.indexOf(link.rightColumn));
        const QRect a = diagram.lineOf(link.left, std::max(leftRow, -1));
        const QRect b = diagram.lineOf(link.right, std::max(rightRow, -1));
        const QPoint from(a.center().x() < b.center().x() ? a.right() : a.left(), a.center().y());
        const QPoint to(a.center().x() < b.center().x() ? b.left() : b.right(), b.center().y());
        painter.setPen(QPen(diagram.options->palette[BuilderOptions::ConditionText], 1.5));
        painter.drawLine(from, to);
        const QPoint middle = (from + to) / 2;
        const QString caption = link.op == "=" ? kindCaption(link.kind) : link.op;
        const QRect label(middle.x() - 16, middle.y() - 9, 32, 18);
        const BuilderOptions& options = *diagram.options;
        // The condition's button: raised, flat or lowered.
        painter.setBrush(options.palette[BuilderOptions::ActiveCondition]);
        painter.setPen(options.conditionButtonStyle == 1 ? Qt::NoPen : QPen(QColor("#7b8798")));
        painter.drawRoundedRect(label, 4, 4);
        if (options.conditionButtonStyle != 1) {
            painter.setPen(options.conditionButtonStyle == 0 ? QColor(Qt::white) : QColor("#5b6675"));
            painter.drawLine(label.topLeft() + QPoint(3, 1), label.topRight() + QPoint(-3, 1));
        }
        painter.setPen(options.palette[BuilderOptions::ConditionText]);
        painter.drawText(label, Qt::AlignCenter, caption);
    }

    void menuAt(QPoint point, const QueryDiagram::Spot& spot, QPoint global) {
        PopupMenu menu;
        if (const int link = diagram.linkAt(point); link >= 0) {
            menu.item("miInner", "İç Birleştirme (=)", [&] { diagram.setJoinKind(link, JoinKind::Inner); });
            menu.item("miLeft", "Soldakinin Tümü (*=)", [&] { diagram.setJoinKind(link, JoinKind::Left); });
            menu.item("miRight", "Sağdakinin Tümü (=*)", [&] { diagram.setJoinKind(link, JoinKind::Right); });
            menu.item("miFull", "İkisinin Tümü (*=*)", [&] { diagram.setJoinKind(link, JoinKind::Full); });
            menu.separator();
            menu.item("miRemoveLink", "Bağlantıyı Kaldır", [&] { diagram.removeLink(link); });
        } else if (spot.table >= 0) {
            menu.item("miRemoveTable", "Tabloyu Kaldır", [&] { diagram.removeTable(spot.table); });
        } else {
            return;
        }
        if (MenuItem* item = dialogs().chooseFromMenu(menu, global))
            item->Click();
    }

    QueryDiagram& diagram;
    std::optional<QueryDiagram::Spot> dragging;
    QPoint grabOffset, pointer;
};

QWidget* QueryDiagram::createWidget() {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(new DiagramWidget(*this));
    return area;
}

namespace {

DiagramWidget* sheetOf(const Control& diagram) {
    auto* area = static_cast<QScrollArea*>(diagram.existingWidget());
    return area ? static_cast<DiagramWidget*>(area->widget()) : nullptr;
}

} // namespace

void QueryDiagram::refresh() {
    if (DiagramWidget* sheet = sheetOf(*this))
        sheet->fitContent();
}

QPoint QueryDiagram::fromWidget(QPoint point) const {
    DiagramWidget* sheet = sheetOf(*this);
    return sheet ? sheet->mapFrom(existingWidget(), point) : point;
}

QRect QueryDiagram::boxOf(int table) const {
    const visualquery::Table& box = query->tables[table];
    const int lines = int(box.columns.size() + box.parameters.size());
    return {box.place, QSize(BoxWidth, LineHeight + 6 + lines * LineHeight + 4)};
}

QRect QueryDiagram::lineOf(int table, int row) const {
    const QRect box = boxOf(table);
    if (row < 0)
        return {box.left(), box.top(), box.width(), LineHeight + 4};
    return {box.left(), box.top() + LineHeight + 6 + row * LineHeight, box.width(), LineHeight};
}

QueryDiagram::Spot QueryDiagram::spotAt(QPoint point) const {
    if (!query)
        return {};
    // The box painted last lies on top.
    for (int table = int(query->tables.size()) - 1; table >= 0; --table) {
        if (!boxOf(table).contains(point))
            continue;
        const int lines = int(query->tables[table].columns.size() + query->tables[table].parameters.size());
        for (int row = 0; row < lines; ++row) {
            if (lineOf(table, row).contains(point))
                return {table, row};
        }
        return {table, -1};
    }
    return {};
}

int QueryDiagram::linkAt(QPoint point) const {
    if (!query)
        return -1;
    for (int index = 0; index < int(query->links.size()); ++index) {
        const visualquery::Link& link = query->links[index];
        const QPoint a = lineOf(link.left, int(query->tables[link.left].columns.indexOf(link.leftColumn))).center();
        const QPoint b = lineOf(link.right, int(query->tables[link.right].columns.indexOf(link.rightColumn))).center();
        if (QRect(((a + b) / 2) - QPoint(18, 11), QSize(36, 22)).contains(point))
            return index;
    }
    return -1;
}

void QueryDiagram::removeTable(int table) {
    if (removing)
        removing(table);
    query->removeTable(table);
    chosen_ = -1;
    changed();
    refresh();
}

void QueryDiagram::link(int fromTable, const QString& fromColumn, int toTable, const QString& toColumn) {
    // The earlier table stands on the left, as the join is written.
    if (fromTable < toTable)
        query->links.push_back({fromTable, toTable, fromColumn, toColumn});
    else
        query->links.push_back({toTable, fromTable, toColumn, fromColumn});
    changed();
    refresh();
}

void QueryDiagram::setJoinKind(int link, JoinKind kind) {
    query->links[link].kind = kind;
    changed();
    refresh();
}

void QueryDiagram::removeLink(int link) {
    query->links.erase(query->links.begin() + link);
    changed();
    refresh();
}

void QueryDiagram::toggle(int table, const QString& column) {
    query->select(table, column, !query->isSelected(table, column));
    changed();
    refresh();
}

} // namespace kavrel
