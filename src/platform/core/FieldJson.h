// Reflection over JSON: dumping live objects for debugging and tests, and setting fields by
// name from content (a level file's overrides).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class Component;
class SceneObject;

// The component's fields as a JSON object; references as the target's name (or null).
nlohmann::json DumpFields(Component& c);
// The object with its components and children.
nlohmann::json DumpObject(const SceneObject& o);

// Sets one field by name from a JSON value of the field's type. Returns an empty string on
// success, otherwise why it was refused (unknown field, wrong type, out of range).
// Reference fields take the name of an object found under `scope` (or its descendants).
std::string SetField(Component& c, const std::string& field, const nlohmann::json& value,
                     const SceneObject* scope = nullptr);

}  // namespace platform
