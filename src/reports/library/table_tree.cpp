#include "reports/library/table_tree.h"

#include "core/messages/translation.h"
#include "platform/data/query.h"

namespace kavrel {

namespace {

constexpr int SystemGroup = 9000;

class TreeWriter {
public:
    explicit TreeWriter(TupMemoryData& tree) : tree(tree) {}

    int add(int parent, const QString& caption, int image, const QString& object = {}, const QString& owner = {}) {
        const bool foreignOwner = !owner.isEmpty() && owner.compare("dbo", Qt::CaseInsensitive) != 0;
        tree.append({{"NODEID", ++last},
                     {"PARENTID", parent},
                     {"NAME", foreignOwner ? caption + " (" + owner + ")" : caption},
                     {"OBJECTNAME", object},
                     {"OWNER", owner},
                     {"IMAGE", image}});
        return last;
    }

private:
    TupMemoryData& tree;
    int last = 0;
};

} // namespace

std::vector<FieldDef> tableTreeFields() {
    return {{"NODEID", ftInteger},
            {"PARENTID", ftInteger},
            {"NAME", ftWideString, 200, "Tablolar"},
            {"OBJECTNAME", ftWideString, 128},
            {"OWNER", ftWideString, 128},
            {"IMAGE", ftInteger}};
}

void FillTableTree(TupMemoryData& tree, bool showSystemGroup) {
    tree.DisableControls();
    tree.EmptyTable();
    TreeWriter nodes(tree);
    const TupQuery groups(QString(R"(
        SELECT MODGROUPID, GENGROUPID, TABLENAME, SHORTNAME, MODGROUPNAME
        FROM GLBTABLEDESC
        WHERE MODGROUPID > 0 AND MODGROUPNAME <> '' AND MODGROUPNAME IS NOT NULL %1
        ORDER BY 1, 2, 3)")
                              .arg(showSystemGroup ? "" : QString("AND MODGROUPID <> %1").arg(SystemGroup)));
    QString previous;
    int kinds[3] = {};
    for (const DataRow row : groups.rows()) {
        const QString group =
            TranslateText(row["MODGROUPNAME"].AsString().trimmed(), "frmReportlib", row["MODGROUPID"].AsInteger());
        if (group != previous) {
            const int root = nodes.add(0, group, 0);
            kinds[0] = nodes.add(root, "Kartlar", 1);
            kinds[1] = nodes.add(root, "Fişler", 2);
            kinds[2] = nodes.add(root, "Hareketler", 3);
            previous = group;
        }
        const int kind = row["GENGROUPID"].AsInteger();
        if (kind >= 1 && kind <= 3) {
            const QString view = "VT_" + row["SHORTNAME"].AsString().trimmed();
            nodes.add(kinds[kind - 1], view, 4, view);
        }
    }
    const int own = nodes.add(0, "Kullanıcı Tanımlı", 0);
    const int views = nodes.add(own, "Görünümler", 1);
    const int tables = nodes.add(own, "Tablolar", 1);
    const TupQuery objects(R"(
        SELECT xtype, name FROM sysobjects
        WHERE (name LIKE 'VU%' OR name LIKE 'USR%') AND xtype IN ('U', 'V')
        ORDER BY name)");
    for (const DataRow row : objects.rows()) {
        const QString name = row["name"].AsString().trimmed();
        nodes.add(row["xtype"].AsString().trimmed() == "V" ? views : tables, name, 4, name);
    }
    tree.First();
    tree.EnableControls();
}

} // namespace kavrel
