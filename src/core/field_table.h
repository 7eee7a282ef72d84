#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class FieldPage { Front, Back, Debug };

// One labelled edit of the main window.
struct FieldInfo {
    QString name;
    QString caption; // empty: the edit has no caption label
    FieldPage page;
    bool visible;
    bool readOnly;
};

// Every labelled edit in the order the main window lays them out on its pages.
const std::vector<FieldInfo>& LabelledEdits();

// The same edits in the order the main window creates them; transfers and the web script walk
// the form in this order.
const QStringList& EditCreationOrder();

const FieldInfo* FindLabelledEdit(const QString& name);
