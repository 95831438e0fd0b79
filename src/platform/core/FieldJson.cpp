/*
 * Reads and writes component fields as JSON by handing a visitor to the component's own Reflect,
 * which calls back once per field with its name and a reference to it. Dumping copies each value
 * out, and walks an object's components and children recursively. Setting compares each name with
 * the wanted one, checks the JSON value against the field's type and range, and assigns only when
 * the whole value is good. References travel as object names, looked up in a tree the caller
 * supplies.
 */
#include "platform/core/FieldJson.h"

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

using nlohmann::json;

// An object gives its name, a component its owner's name and type, as in "Door.Label". The lookup
// in ResolveName compares whole object names, so it does not split that dotted form back into
// owner and component.
json RefName(const RefBase& r) {
  Object* o = r.GetObject();
  if (!o) return nullptr;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so->Name();
  if (auto* c = dynamic_cast<Component*>(o)) return c->Owner().Name() + "." + c->GetTypeName();
  return "?";
}

class DumpVisitor : public Fields {
 public:
  json out = json::object();
  void Bool(const char* n, bool& v) override { out[n] = v; }
  void Int(const char* n, int& v) override { out[n] = v; }
  void Float(const char* n, float& v) override { out[n] = v; }
  void String(const char* n, std::string& v) override { out[n] = v; }
  void Vector(const char* n, Vec3& v) override { out[n] = json::array({v.x, v.y, v.z}); }
  void Reference(const char* n, RefField f) override { out[n] = RefName(f.ref); }
  void ReferenceList(const char* n, RefListField f) override {
    json arr = json::array();
    for (size_t i = 0, s = f.size(f.list); i < s; ++i) arr.push_back(RefName(f.at(f.list, i)));
    out[n] = arr;
  }
  void IntList(const char* n, std::vector<int>& v) override { out[n] = v; }
  void FloatList(const char* n, std::vector<float>& v) override { out[n] = v; }
};

// Depth first, parent before children: when several objects share a name, the first one met in
// that order wins.
const SceneObject* FindByName(const SceneObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (int i = 0; i < root.ChildCount(); ++i)
    if (const SceneObject* f = FindByName(*root.Child(i), name)) return f;
  return nullptr;
}

Object* ResolveName(const json& value, bool (*accepts)(Object*), const SceneObject* scope, std::string& err) {
  if (!value.is_string()) {
    err = "expects the name of an object (a string)";
    return nullptr;
  }
  const std::string name = value.get<std::string>();
  // Without a scope no name can be resolved, so a reference can then only be cleared with null,
  // and a list only set to an empty array.
  const SceneObject* o = scope ? FindByName(*scope, name) : nullptr;
  if (!o) {
    err = "names no object \"" + name + "\"";
    return nullptr;
  }
  auto* so = const_cast<SceneObject*>(o);
  // The object itself is tried before its components, then the first component the field accepts
  // is taken, so a second one of the same type cannot be reached by name.
  if (accepts(so)) return so;
  for (auto& c : so->Components())
    if (accepts(c.get())) return c.get();
  err = "object \"" + name + "\" has no component of the field's type";
  return nullptr;
}

// The library keeps large positive integers unsigned; reading them as signed would turn
// 18446744073709551615 into -1.
bool FitsInt(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    // Compared while still unsigned: 2147483647 passes and 2147483648 is refused before any signed
    // conversion.
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
  } else {
    auto x = v.get<int64_t>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
  }
  out = static_cast<int>(v.get<int64_t>());
  return true;
}

// Holds references to the field name and value, so it must not outlive the SetField call that
// supplies them.
class SetVisitor : public Fields {
 public:
  SetVisitor(const std::string& field, const json& value, const SceneObject* scope)
      : field_(field), value_(value), scope_(scope) {}
  bool found = false;
  std::string error;

  void Bool(const char* n, bool& v) override {
    if (!Match(n)) return;
    if (!value_.is_boolean()) return Fail("expects true or false");
    v = value_.get<bool>();
  }
  void Int(const char* n, int& v) override {
    if (!Match(n)) return;
    // A number written with a fraction part, even 3.0, is stored as floating point and refused
    // here.
    if (!value_.is_number_integer()) return Fail("expects an integer");
    int x = 0;
    if (!FitsInt(value_, x)) return Fail("is " + value_.dump() + ", out of the 32-bit integer range");
    v = x;
  }
  void Float(const char* n, float& v) override {
    if (!Match(n)) return;
    if (!value_.is_number()) return Fail("expects a number");
    double d = value_.get<double>();
    // Checked as a double first: 1e39 is finite there but too large for a float, and converting it
    // would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return Fail("is " + value_.dump() + ", out of range");
    v = static_cast<float>(d);
  }
  void String(const char* n, std::string& v) override {
    if (!Match(n)) return;
    if (!value_.is_string()) return Fail("expects a string");
    v = value_.get<std::string>();
  }
  void Vector(const char* n, Vec3& v) override {
    if (!Match(n)) return;
    if (!value_.is_array() || value_.size() != 3) return Fail("expects an array of three numbers");
    // Filled completely before the field is touched, so a bad third number does not leave a
    // half-changed vector.
    float c[3];
    for (size_t i = 0; i < 3; ++i) {
      if (!value_[i].is_number()) return Fail("expects an array of three numbers");
      double d = value_[i].get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1e9) return Fail("is out of range");
      c[i] = static_cast<float>(d);
    }
    v = {c[0], c[1], c[2]};
  }
  void Reference(const char* n, RefField f) override {
    if (!Match(n)) return;
    if (value_.is_null()) return f.ref.Reset();
    std::string err;
    Object* o = ResolveName(value_, f.accepts, scope_, err);
    if (!o) return Fail(err);
    AssignRef(f.ref, o);
  }
  void ReferenceList(const char* n, RefListField f) override {
    if (!Match(n)) return;
    if (!value_.is_array()) return Fail("expects an array of object names");
    // All names are resolved before the list is resized, so one failing name leaves the old list
    // whole. Null is not accepted as an item, though it clears a single reference.
    std::vector<Object*> targets;
    for (const json& item : value_) {
      std::string err;
      Object* o = ResolveName(item, f.accepts, scope_, err);
      if (!o) return Fail(err);
      targets.push_back(o);
    }
    f.resize(f.list, targets.size());
    for (size_t i = 0; i < targets.size(); ++i) AssignRef(f.at(f.list, i), targets[i]);
  }
  void IntList(const char* n, std::vector<int>& v) override {
    if (!Match(n)) return;
    if (!value_.is_array()) return Fail("expects an array of integers");
    // Built aside and moved in at the end; an early return keeps the field's old contents.
    std::vector<int> out;
    for (const json& x : value_) {
      if (!x.is_number_integer()) return Fail("expects an array of integers");
      int i = 0;
      if (!FitsInt(x, i)) return Fail("holds " + x.dump() + ", out of the 32-bit integer range");
      out.push_back(i);
    }
    v = std::move(out);
  }
  void FloatList(const char* n, std::vector<float>& v) override {
    if (!Match(n)) return;
    if (!value_.is_array()) return Fail("expects an array of numbers");
    std::vector<float> out;
    for (const json& x : value_) {
      if (!x.is_number()) return Fail("expects an array of numbers");
      if (!std::isfinite(x.get<double>()) || std::fabs(x.get<double>()) > std::numeric_limits<float>::max())
        return Fail("holds " + x.dump() + ", out of range");
      out.push_back(static_cast<float>(x.get<double>()));
    }
    v = std::move(out);
  }

 private:
  // Marks the field as found before its value is checked, so a wrong type is reported as such and
  // not as an unknown field. Once set, it also makes later fields of the same name be passed over.
  bool Match(const char* n) {
    if (found || field_ != n) return false;
    found = true;
    return true;
  }
  // The reason is a sentence ending that SetField puts after the field's name, giving for example:
  // field "speed" expects a number.
  void Fail(const std::string& why) { error = why; }
  const std::string& field_;
  const json& value_;
  const SceneObject* scope_;
};

}  // namespace

// Takes a mutable component because Reflect hands out writable references; the dump visitor only
// reads through them.
json DumpFields(Component& c) {
  DumpVisitor v;
  v.SetSelf(&c);
  c.Reflect(v);
  return v.out;
}

json DumpObject(const SceneObject& o) {
  json j;
  j["name"] = o.Name();
  j["tag"] = o.Tag();
  j["active"] = o.ActiveSelf();
  Vec3 p = o.LocalPosition();
  j["localPosition"] = json::array({p.x, p.y, p.z});
  json comps = json::array();
  for (auto& c : o.Components()) {
    json cj;
    cj["type"] = c->GetTypeName();
    cj["enabled"] = c->IsEnabled();
    cj["fields"] = DumpFields(*c);
    comps.push_back(cj);
  }
  j["components"] = comps;
  json kids = json::array();
  // Each child carries its own components and children, so the result nests as deep as the
  // hierarchy; a leaf ends with an empty array.
  for (int i = 0; i < o.ChildCount(); ++i) kids.push_back(DumpObject(*o.Child(i)));
  j["children"] = kids;
  return j;
}

std::string SetField(Component& c, const std::string& field, const json& value, const SceneObject* scope) {
  SetVisitor v(field, value, scope);
  v.SetSelf(&c);
  c.Reflect(v);
  if (!v.found) return std::string("has no field \"") + field + "\"";
  if (!v.error.empty()) return "field \"" + field + "\" " + v.error;
  return {};
}

}  // namespace platform
