/*
 * Gives each named box and list of the window a one-sentence accessible description, and sets it
 * on the controls found by name. ControlDescription looks the name up in its own table, which is
 * built and translated anew on each call. SetControlDescriptions walks a separate list of names
 * and asks ControlDescription for each one.
 */
#include "actions/ControlDescriptions.h"

#include <QObject>
#include <QWidget>

#include <utility>

namespace {

// These are the controls SetControlDescriptions visits. A name here with no entry in the table
// gets an empty description.
const char* const Named[] = {"Data", "KWL", "Excep", "RKeys", "Patterns", "RpPatterns", "Use", "KWDS"};

}  // namespace

QString ControlDescription(const QString& objectName)
{
    const std::pair<const char*, QString> descriptions[] = {
        {"Data", QObject::tr("The data to analyse: keyword codes of equal width; Enter runs the analysis.")},
        {"KWL", QObject::tr("The width of one code; Enter runs the analysis.")},
        {"Excep", QObject::tr("The data with what the useful patterns cover masked by *.")},
        {"RKeys", QObject::tr("The useful patterns joined end to end.")},
        {"Patterns", QObject::tr("Every candidate pattern of the last run.")},
        {"RpPatterns", QObject::tr("The candidate patterns that repeat in the data.")},
        {"Use", QObject::tr("The repeating patterns that mask the data.")},
        {"KWDS", QObject::tr("The return keys cut into codes, in the order they first occur.")},
    };
    for (const auto& [name, description] : descriptions)
        if (objectName == QLatin1String(name))
            return description;
    return {};
}

void SetControlDescriptions(QWidget& window)
{
    for (const char* name : Named)
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(name)))
            control->setAccessibleDescription(ControlDescription(QString::fromLatin1(name)));
}
