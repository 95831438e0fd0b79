// Reflection: a component lists its fields and named methods once, in Reflect(Fields&).
// Visitors built on Fields remap references when a template is copied, apply a level
// file's overrides by name, dump a live object as JSON and call methods by name.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace platform {

class Component;
class Object;

// A reference field with the check that tells whether an object fits its type.
struct RefField {
  RefBase& ref;
  bool (*accepts)(Object*);
  const char* typeName;
};

// A list of references, seen without its element type.
struct RefListField {
  void* list;
  size_t (*size)(void*);
  RefBase& (*at)(void*, size_t);
  void (*resize)(void*, size_t);
  bool (*accepts)(Object*);
  const char* typeName;
};

// Each referable class names itself with a static TypeName() (see SQ_COMPONENT).
template <class T>
const char* RefTypeName() {
  return T::TypeName();
}

class Fields {
 public:
  virtual ~Fields() = default;

  virtual void Bool(const char* name, bool& v) = 0;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Vector(const char* name, Vec3& v) = 0;
  virtual void Reference(const char* name, RefField f) = 0;
  virtual void ReferenceList(const char* name, RefListField f) = 0;
  virtual void IntList(const char* name, std::vector<int>& v) { (void)name, (void)v; }
  virtual void FloatList(const char* name, std::vector<float>& v) { (void)name, (void)v; }
  virtual void MethodEntry(const char* name, const std::function<void()>& call) { (void)name, (void)call; }

  void operator()(const char* n, bool& v) { Bool(n, v); }
  void operator()(const char* n, int& v) { Int(n, v); }
  void operator()(const char* n, float& v) { Float(n, v); }
  void operator()(const char* n, std::string& v) { String(n, v); }
  void operator()(const char* n, Vec3& v) { Vector(n, v); }
  void operator()(const char* n, std::vector<int>& v) { IntList(n, v); }
  void operator()(const char* n, std::vector<float>& v) { FloatList(n, v); }

  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* n, E& v) {
    int tmp = static_cast<int>(v);
    Int(n, tmp);
    v = static_cast<E>(tmp);
  }

  template <class T>
  void operator()(const char* n, Ref<T>& r) {
    Reference(n, RefField{r, &Accepts<T>, RefTypeName<T>()});
  }

  template <class T>
  void operator()(const char* n, std::vector<Ref<T>>& list) {
    RefListField f{&list,
                   [](void* l) { return static_cast<std::vector<Ref<T>>*>(l)->size(); },
                   [](void* l, size_t i) -> RefBase& { return (*static_cast<std::vector<Ref<T>>*>(l))[i]; },
                   [](void* l, size_t n2) { static_cast<std::vector<Ref<T>>*>(l)->resize(n2); },
                   &Accepts<T>,
                   RefTypeName<T>()};
    ReferenceList(n, f);
  }

  // A method that buttons, animation events or content may call by name.
  template <class C>
  void Method(const char* name, void (C::*m)()) {
    C* obj = static_cast<C*>(self_);
    MethodEntry(name, [obj, m] { (obj->*m)(); });
  }

  // The component being visited; set by whoever calls Reflect.
  void SetSelf(Component* c) { self_ = c; }

 private:
  template <class T>
  static bool Accepts(Object* o) {
    return dynamic_cast<T*>(o) != nullptr;
  }
  Component* self_ = nullptr;
};

// A Fields that ignores everything; visitors override only what they need.
class FieldsIgnoring : public Fields {
 public:
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Vector(const char*, Vec3&) override {}
  void Reference(const char*, RefField) override {}
  void ReferenceList(const char*, RefListField) override {}
};

// Calls the named method of a component if it lists one; false when there is none.
bool InvokeMethod(Component& c, const std::string& name);

}  // namespace platform
