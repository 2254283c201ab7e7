#pragma once
// Creation of a library class by name: CreateObject("Rekamor.AbsenTipe"). A class
// registers itself from its own .cpp with AUTOMATION_REGISTER_CLASS; the name is
// found in any case, with or without the library prefix ("AbsenTipe").
//
// The registry is one table per process: it lives behind a single exported function,
// so the library that registers its classes and the program that creates them share it
// even when both carry a copy of this code (the dynamic linker binds every caller to
// the first definition it finds).

#include "automation/dispatch.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace automation {

using ClassFactory = std::function<std::shared_ptr<Dispatch>()>;

// Registers a creatable class under its full name ("Rekamor.AbsenTipe"). The part after
// the last dot is registered too, unless two classes share it. Registering a full name
// again replaces the factory.
void RegisterClass(const QString& progId, ClassFactory factory);

// A new object of the named class; 429 "ActiveX component can't create object" when the
// name is unknown.
std::shared_ptr<Dispatch> CreateObject(const QString& progId);

// CreateObject cast to a known type; 13 "Type mismatch" when the object is of another type.
template <class T>
std::shared_ptr<T> CreateObjectAs(const QString& progId)
{
    auto obj = std::dynamic_pointer_cast<T>(CreateObject(progId));
    if (!obj)
        throw variant::VbError(variant::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    return obj;
}

bool IsClassRegistered(const QString& progId);
QStringList RegisteredClasses();   // full names, sorted

template <class T>
struct Registrar {
    explicit Registrar(const QString& progId)
    {
        RegisterClass(progId, [] { return std::static_pointer_cast<Dispatch>(std::make_shared<T>()); });
    }
};

} // namespace automation

// In a class's .cpp: AUTOMATION_REGISTER_CLASS(AbsenTipe, "Rekamor.AbsenTipe")
#define AUTOMATION_CONCAT_INNER(a, b) a##b
#define AUTOMATION_CONCAT(a, b) AUTOMATION_CONCAT_INNER(a, b)
#define AUTOMATION_REGISTER_CLASS(Type, ProgId) \
    static const ::automation::Registrar<Type> AUTOMATION_CONCAT(automation_registrar_, __COUNTER__){QStringLiteral(ProgId)}
