#include "automation/factory.h"

#include <QHash>
#include <QMutex>
#include <map>

namespace automation {

namespace {

struct ClassRegistry {
    QMutex mutex;
    std::map<QString, std::pair<QString, ClassFactory>> byFullName;   // folded full name -> (name, factory)
    QHash<QString, QString> byShortName;   // folded short name -> folded full name; empty when shared
};

QString shortName(const QString& progId)
{
    const int dot = progId.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : progId.mid(dot + 1);
}

} // namespace

} // namespace automation

// The one registry of the process. The symbol is exported with default visibility and
// has C linkage, so when the library and the program each carry this file, the dynamic
// linker binds every call to one definition and all registrations meet in one table.
extern "C" __attribute__((visibility("default"), noinline)) void* automation_class_registry_v1()
{
    static automation::ClassRegistry registry;
    return &registry;
}

namespace automation {

namespace {

ClassRegistry& registry()
{
    return *static_cast<ClassRegistry*>(automation_class_registry_v1());
}

const ClassFactory* findFactory(ClassRegistry& r, const QString& progId)
{
    const QString key = progId.toCaseFolded();
    auto it = r.byFullName.find(key);
    if (it == r.byFullName.end()) {
        const QString full = r.byShortName.value(key);
        if (full.isEmpty())
            return nullptr;
        it = r.byFullName.find(full);
        if (it == r.byFullName.end())
            return nullptr;
    }
    return &it->second.second;
}

} // namespace

void RegisterClass(const QString& progId, ClassFactory factory)
{
    ClassRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString full = progId.toCaseFolded();
    r.byFullName[full] = {progId, std::move(factory)};
    const QString bare = shortName(full);
    if (bare.isEmpty())
        return;
    const auto it = r.byShortName.constFind(bare);
    if (it == r.byShortName.cend())
        r.byShortName.insert(bare, full);
    else if (it.value() != full)
        r.byShortName[bare] = QString();   // two classes share the name: only full names find them
}

std::shared_ptr<Dispatch> CreateObject(const QString& progId)
{
    ClassFactory factory;
    {
        ClassRegistry& r = registry();
        QMutexLocker lock(&r.mutex);
        if (const ClassFactory* f = findFactory(r, progId))
            factory = *f;
    }
    std::shared_ptr<Dispatch> obj = factory ? factory() : nullptr;
    if (!obj)
        throw variant::VbError(ErrCantCreateObject, QStringLiteral("ActiveX component can't create object"));
    return obj;
}

bool IsClassRegistered(const QString& progId)
{
    ClassRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    return findFactory(r, progId) != nullptr;
}

QStringList RegisteredClasses()
{
    ClassRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const auto& [key, entry] : r.byFullName)
        names.append(entry.first);
    return names;
}

} // namespace automation
