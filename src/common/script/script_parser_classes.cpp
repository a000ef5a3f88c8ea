// Host classes in the compile pass: their declarations by text (classes,
// methods, properties, the default property, constants, interfaces) and
// the member access of scripts (calls, property reads and writes, indexes).
#include "common/script/script_member_nodes.h"
#include "common/script/script_objects.h"
#include "common/script/script_parser_impl.h"

namespace kx {

using Impl = TScriptParser::TImpl;
using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;

namespace {

// A host routine whose object result gets the declared class when the host
// gave none.
TScriptHostFunction TypedResult(TScriptHostFunction fn, const TScriptType* result) {
    // An empty function is returned unwrapped, so that HostRoutine can still see it is empty and
    // put a no-op in its place. A wrapper would look valid and throw when called.
    if (!fn || !result || result->kind != TK::Class) return fn;
    return [fn = std::move(fn), result](TScriptCall& c) {
        fn(c);
        c.Result() = ScriptTypedObject(std::move(c.Result()), result);
    };
}

// A member's helper runs only on a living object of its class: nil, a
// freed object or one its owner deleted is a script error.
TScriptHostFunction CheckedSelf(TScriptHostFunction fn, std::string cls) {
    // Kept empty for the same reason as in TypedResult.
    if (!fn) return fn;
    return [fn = std::move(fn), cls = std::move(cls)](TScriptCall& c) {
        // The object is argument 0, where ParseHostMember puts it for method calls.
        const TScriptValue& self = c.Arg(0);
        // Tested ahead of the nil check, so that an object which is gone is reported as freed or
        // deleted even if it has no pointer left either.
        if (ScriptHostDead(self)) c.Run().Fail("Invalid object: the " + cls + " was freed or deleted");
        if (!ScriptHostPointer(self)) c.Run().Fail("Invalid object: nil " + cls);
        fn(c);
    };
}

// A virtual method runs the helper of the object's own class: the nearest
// class from it up to the declaring one that declares the method again.
TScriptHostFunction VirtualDispatch(TScriptHostFunction fn, const TScriptType* cls, std::string key) {
    if (!fn) return fn;
    return [fn = std::move(fn), cls, key = std::move(key)](TScriptCall& c) {
        const TScriptValue& self = c.Arg(0);
        // The walk goes from the object's class upwards and stops short of cls, whose own helper
        // is fn. If TBase declares Paint and TMid declares it again, an object of TLeaf below TMid
        // runs TMid's helper. A value without a box or class type goes straight to fn.
        for (const TScriptType* t = self.box ? self.box->classType : nullptr; t && t != cls; t = t->parent) {
            for (const TScriptMember* m : t->members) {
                // A redeclaration is found by its name alone; it does not have to be marked
                // virtual or override itself.
                if (m->key == key && m->kind == TScriptMember::Kind::Method && !m->classMethod) {
                    // This is the complete host function of the nearer class, with its own object
                    // check. If that method is virtual too, its own walk ends at its class, so the
                    // dispatch cannot loop.
                    m->method->host(c);
                    return;
                }
            }
        }
        fn(c);
    };
}

}  // namespace

// The directives after a method's heading: "; virtual", "; override".
bool Impl::ParseMethodDirectives() {
    bool isVirtual = false;
    // A semicolon with no known directive behind it is simply consumed, so a closing ';' after the
    // heading is accepted. Several directives may follow each other.
    while (Accept(T::Semicolon)) {
        if (AcceptWord("virtual") || AcceptWord("override") || AcceptWord("dynamic")) isVirtual = true;
    }
    return isVirtual;
}

// Finds classes made by DeclareHostItem and returns them modifiable, so that members can be added.
// Without mustExist an unknown name gives nullptr instead of an error.
TScriptType* Impl::HostClass(const std::string& name, bool mustExist) {
    auto it = hostClasses_.find(AsciiKey(name));
    if (it != hostClasses_.end()) return it->second;
    if (mustExist) Fail("Unknown class '" + name + "'");
    return nullptr;
}

// Unlike HostClass, this searches the declared symbols, so it accepts any class type visible by
// name as a parent. An empty name means TObject.
const TScriptType* Impl::KnownClass(const std::string& name) {
    if (name.empty()) return types_.tobject;
    TScriptSymbol* s = Find(AsciiKey(name));
    if (!s || s->kind != Sym::Kind::Type || s->type->kind != TK::Class) Fail("Unknown class '" + name + "'");
    return s->type;
}

const TScriptRoutine* Impl::HostRoutine(const std::string& name, TScriptSignature sig, TScriptHostFunction fn) {
    auto r = std::make_unique<TScriptRoutine>();
    r->name = name;
    r->key = AsciiKey(name);
    // sig.result has to be read here, before sig is moved into the routine below.
    r->host = TypedResult(std::move(fn), sig.result);
    // A declaration without a helper gets one that does nothing, so host can be called without a
    // test, as VirtualDispatch does.
    if (!r->host) r->host = [](TScriptCall&) {};
    r->signature = std::move(sig);
    r->defined = true;
    // The program owns the routine. The raw pointer stays valid while the vector grows, because
    // only the unique_ptr moves and not the routine.
    const TScriptRoutine* out = r.get();
    prog_.routines.push_back(std::move(r));
    return out;
}

void Impl::AddMember(TScriptType* cls, std::unique_ptr<TScriptMember> m) {
    // Only the class's own members are compared. The same name in a parent class is allowed, and
    // VirtualDispatch depends on that to find redeclared methods.
    for (const TScriptMember* other : cls->members) {
        if (other->key == m->key) Fail("Member '" + m->name + "' of " + cls->name + " is declared already");
    }
    // The class keeps a plain pointer and the program owns the member, so the program has to
    // outlive any use of the class.
    cls->members.push_back(m.get());
    prog_.members.push_back(std::move(m));
}

// Declarations depend on their order: a parent comes before its child, a class before its members,
// and an indexed property before it is named as the default one. For methods, properties and
// constants the details are read from the declaration's text by the parser.
void Impl::DeclareHostItem(const TScriptHostDecl& d) {
    using K = TScriptHostDecl::Kind;
    switch (d.kind) {
        case K::Class:
        case K::Interface: {
            // An interface without a named parent has none, while a class without one descends
            // from TObject.
            const TScriptType* parent = d.extra.empty() && d.kind == K::Interface ? nullptr : KnownClass(d.extra);
            if (TScriptType* known = HostClass(d.name, false)) {
                // A class declared first with TObject (to break a cycle)
                // gets its real parent now.
                if (parent && parent->InheritsFrom(known)) Fail("Class '" + d.name + "' cannot inherit from itself");
                // The existing type object is kept and only its parent changes, so members and
                // types that already refer to it stay valid.
                known->parent = parent;
                return;
            }
            if (Find(AsciiKey(d.name))) Fail("Identifier redeclared: '" + d.name + "'");
            TScriptType t;
            t.kind = TK::Class;
            t.name = d.name;
            t.parent = parent;
            t.isInterface = d.kind == K::Interface;
            t.guid = d.guid;
            TScriptType* cls = types_.Add(std::move(t));
            // The class is recorded twice: here for later declarations that add members to it, and
            // as a symbol below so that types and scripts can name it.
            hostClasses_[AsciiKey(d.name)] = cls;
            Sym s;
            s.kind = Sym::Kind::Type;
            s.name = d.name;
            s.type = cls;
            Define(s, AsciiKey(d.name));
            return;
        }
        case K::Method: {
            TScriptType* cls = HostClass(d.owner, true);
            auto m = std::make_unique<TScriptMember>();
            m->classMethod = AcceptWord("class");
            const bool ctor = !m->classMethod && IsWord("constructor");
            const bool isFunction = IsWord("function");
            if (!ctor && !isFunction && !IsWord("procedure")) Unexpected("'procedure', 'function' or 'constructor'");
            Next();
            m->name = ExpectName();
            m->key = AsciiKey(m->name);
            TScriptSignature sig = ParseParams(isFunction);
            // With its class as the result type, a constructor's helper is wrapped by TypedResult,
            // which gives the new object the class if the host gave none.
            if (ctor) sig.result = cls;
            m->kind = ctor ? TScriptMember::Kind::Constructor : TScriptMember::Kind::Method;
            // Directives are read for instance methods only; constructors and class methods are
            // never dispatched by object.
            m->isVirtual = !ctor && !m->classMethod && ParseMethodDirectives();
            TScriptHostFunction fn = d.function;
            // Constructors and class methods are called without an object, so their argument 0 is
            // no self to check.
            if (!ctor && !m->classMethod) fn = CheckedSelf(std::move(fn), cls->name);
            // The dispatch is wrapped around the check: the helper that is finally chosen does the
            // checking, whichever class it belongs to.
            if (m->isVirtual) fn = VirtualDispatch(std::move(fn), cls, m->key);
            m->method = HostRoutine(cls->name + "." + m->name, std::move(sig), std::move(fn));
            AddMember(cls, std::move(m));
            return;
        }
        case K::Property: {
            TScriptType* cls = HostClass(d.owner, true);
            auto m = std::make_unique<TScriptMember>();
            m->kind = TScriptMember::Kind::Property;
            m->name = d.name;
            m->key = AsciiKey(d.name);
            // The text of a property is a list of types: first that of the value, then one for
            // each index up to the end. "string Integer" declares a string property with one
            // Integer index.
            m->valueType = ParseType();
            while (Kind() != T::End) m->indexTypes.push_back(ParseType());
            // A missing direction leaves read or write null, and ParsePropertyIndexes takes that
            // as write-only or read-only.
            if (d.access != TScriptPropertyAccess::WriteOnly) {
                TScriptSignature sig;
                sig.result = m->valueType;
                m->read = HostRoutine(cls->name + "." + m->name, std::move(sig), CheckedSelf(d.function, cls->name));
            }
            if (d.access != TScriptPropertyAccess::ReadOnly)
                m->write =
                    HostRoutine(cls->name + "." + m->name, TScriptSignature(), CheckedSelf(d.write, cls->name));
            AddMember(cls, std::move(m));
            return;
        }
        case K::DefaultProperty: {
            TScriptType* cls = HostClass(d.owner, true);
            const TScriptMember* m = cls->FindMember(AsciiKey(d.name));
            // Only a property with indexes can be the default one, as it is reached by putting the
            // brackets directly on the object.
            if (!m || m->kind != TScriptMember::Kind::Property || m->indexTypes.empty())
                Fail("'" + d.name + "' is no indexed property of " + cls->name);
            cls->defaultProperty = m;
            return;
        }
        case K::Constant: ParseConstSection(); return;
        default: return;
    }
}

TScriptExprPtr Impl::ParseHostMember(TScriptExprPtr self, const TScriptMember* m, TScriptPos at, bool statement) {
    if (m->kind == TScriptMember::Kind::Constructor) Fail("Constructor '" + m->name + "' is called on the class", at);
    if (m->kind == TScriptMember::Kind::Method) {
        TScriptExprPtr call = ParseCallArgs(m->method, nullptr, m->method->signature, at, m->name);
        // The object expression is dropped here, so it is not evaluated at run time.
        if (m->classMethod) return call;  // the object only names its class
        auto* c = static_cast<TScriptCallExpr*>(call.get());
        TScriptArg a;
        a.expr = std::move(self);
        // The arguments were matched against a signature that does not list the object. It is put
        // in front only afterwards, where the helper expects it as argument 0.
        c->args.insert(c->args.begin(), std::move(a));
        return call;
    }
    return ParsePropertyIndexes(std::move(self), m, at, statement, true);
}

// Builds one node for reading and writing alike. needBracket is false for a caller that has
// already consumed the '['; the closing bracket is read here in both cases.
TScriptExprPtr Impl::ParsePropertyIndexes(TScriptExprPtr self, const TScriptMember* m, TScriptPos at, bool statement,
                                          bool needBracket) {
    auto p = std::make_unique<TScriptPropertyExpr>();
    p->pos = at;
    p->type = m->valueType;
    p->member = m;
    p->self = std::move(self);
    if (!m->indexTypes.empty()) {
        if (needBracket) Expect(T::LBracket, "'['");
        for (size_t n = 0; n < m->indexTypes.size(); ++n) {
            if (n) Expect(T::Comma, "','");
            p->indexes.push_back(Coerce(ParseExpr(m->indexTypes[n]), m->indexTypes[n], "Index"));
        }
        Expect(T::RBracket, "']'");
    }
    // The ':=' is only looked at and stays for the caller. "Obj.Count := 5" as a statement needs a
    // write helper, and any other use needs a read helper.
    const bool assigned = statement && Kind() == T::Assign;
    if (assigned && !m->write) Fail("Property '" + m->name + "' is read-only", at);
    if (!assigned && !m->read) Fail("Property '" + m->name + "' is write-only", at);
    return p;
}

// Handles a host member named on the class. Class methods and constructors are accepted; a
// property or an instance method fails, since there is no object to run it on.
TScriptExprPtr Impl::ParseHostConstructor(const TScriptType* cls, const TScriptMember* m, TScriptPos at) {
    if (m->kind == TScriptMember::Kind::Method && m->classMethod)
        return ParseCallArgs(m->method, nullptr, m->method->signature, at, m->name);
    if (m->kind != TScriptMember::Kind::Constructor) Fail("'" + m->name + "' is no constructor", at);
    TScriptExprPtr call = ParseCallArgs(m->method, nullptr, m->method->signature, at, m->name);
    // The expression takes the class that was named, not the one that declares the constructor:
    // TChild.Create with a Create declared in TParent is typed as TChild.
    call->type = cls;
    return call;
}

}  // namespace kx
