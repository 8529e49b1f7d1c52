/*
 * Checks a hub that fills marked fields of an object from registrations kept by type, with child
 * hubs falling back on their parent. The small classes at the top describe themselves through
 * describeClass(), which names their bases, marked fields and post-injection methods; injection
 * and the lookup of classes by name both work from these descriptions. A test registers objects in
 * a root or child hub, calls injectInto() and compares the pointers that arrive. Registrations
 * have to be made before the injection that needs them.
 */
#include "extensions/KeptLines.h"
#include "extensions/central/CentralHub.h"
#include "support/GameTest.h"

namespace mirel::extensions::central {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Something a hub can serve.
class Engine : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"tests", "Engine"};
    static Class describeClass() {
        // The make function is what lets a class be created by name; Radio below has none.
        static constexpr ClassDescription DESCRIPTION{.type = TYPE, .make = &makeInstance<Engine>};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }
};

/// Told of its registrations.
class Radio : public Engine, public ICentralComponent {
public:
    static constexpr TypeName TYPE{"tests", "Radio"};
    static Class describeClass() {
        // The bases come from a function call at run time, so these tables are static const and
        // not constexpr like those of a class without bases.
        static const Class BASES[] = {Engine::describeClass()};
        static const ClassDescription DESCRIPTION{.type = TYPE, .bases = BASES};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    void onRegister(CentralHub&) override { events.push_back("registered"); }
    void onUnRegister() override { events.push_back("unregistered"); }

    Strings events;
};

/// Its base's marks are its own.
class Vehicle : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"tests", "Vehicle"};
    static Class describeClass() {
        // A mark ties a member to the type that is looked up in the hub and to the name under
        // which the field is listed. The method runs once the fields are filled.
        static constexpr MemberDescription MEMBERS[] = {
            injectedField<Vehicle, Engine, &Vehicle::engine>("engine"),
            postInjectMethod<Vehicle, &Vehicle::ready>("ready"),
        };
        static constexpr ClassDescription DESCRIPTION{.type = TYPE, .instanceMembers = MEMBERS};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    void ready() { ++readied; }

    std::shared_ptr<Engine> engine;
    int readied = 0;
};

class Car : public Vehicle {
public:
    static constexpr TypeName TYPE{"tests", "Car"};
    static Class describeClass() {
        // Car does not mark the engine or ready() again. Both reach it through the base named
        // here.
        static const Class BASES[] = {Vehicle::describeClass()};
        static constexpr MemberDescription MEMBERS[] = {
            injectedField<Car, FormattedLogger, &Car::log>("log"),
            injectedField<Car, CentralHub, &Car::hub>("hub"),
        };
        static const ClassDescription DESCRIPTION{
            .type = TYPE, .bases = BASES, .instanceMembers = MEMBERS, .make = &makeInstance<Car>};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    std::shared_ptr<FormattedLogger> log;
    std::shared_ptr<CentralHub> hub;
};

/// Has a post-injection method but nothing to inject, so the method never runs.
class Bicycle : public virtual CentralObject {
public:
    static Class describeClass() {
        static constexpr MemberDescription MEMBERS[] = {postInjectMethod<Bicycle, &Bicycle::ready>("ready")};
        static constexpr ClassDescription DESCRIPTION{.type = {"tests", "Bicycle"}, .instanceMembers = MEMBERS};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    void ready() { ++readied; }
    int readied = 0;
};

class CentralHubTest : public GameTest {};

TEST_F(CentralHubTest, InjectsMarkedFieldsAlongTheChainNearestHubFirst) {
    const auto& root = CentralHub::instance();
    const auto child = std::make_shared<CentralHub>(root);
    // A hub that held an owning pointer to itself would keep itself alive for good, so it
    // registers an unowned one. With this entry the car receives the child and not the root.
    child->registerObject(CentralHub::TYPE, CentralHub::unowned(*child));
    const auto rootEngine = std::make_shared<Engine>();
    root->registerObject(Engine::TYPE, rootEngine);

    Car car;
    child->injectInto(car);
    // The child has no engine yet, so the lookup goes on to its parent.
    EXPECT_EQ(car.engine, rootEngine);
    EXPECT_EQ(car.hub.get(), child.get());
    EXPECT_EQ(car.log.get(), &CentralHub::log()) << "a child of a root with a writer has no logger of its own";
    EXPECT_EQ(car.readied, 1);

    const auto childEngine = std::make_shared<Engine>();
    child->registerObject(Engine::TYPE, childEngine);
    // Injecting again overwrites the fields and runs ready() a second time. The child's own engine
    // now wins, and the root's registration is unaffected.
    child->injectInto(car);
    EXPECT_EQ(car.engine, childEngine);
    EXPECT_EQ(root->getInstance(Engine::TYPE), rootEngine);
    EXPECT_EQ(car.readied, 2);

    // Lookup is by the exact type, and an ancestor's registration is no child's to remove.
    EXPECT_EQ(child->getInstance(Radio::TYPE), nullptr);
    // The first call removes the child's engine. The second finds none in the child and must not
    // go on to the root's.
    child->unregister(Engine::TYPE);
    child->unregister(Engine::TYPE);
    EXPECT_EQ(child->getInstance(Engine::TYPE), rootEngine);
}

TEST_F(CentralHubTest, TellsComponentsOfTheirRegistrationButNotOfTheirReplacement) {
    const auto& root = CentralHub::instance();
    const auto first = std::make_shared<Radio>();
    const auto second = std::make_shared<Radio>();
    root->registerObject(Radio::TYPE, first);
    root->registerObject(Radio::TYPE, second);
    root->unregister(Radio::TYPE);

    // The replaced radio hears nothing of its removal; an explicit unregister() is what sends
    // "unregistered".
    EXPECT_THAT(first->events, ElementsAre("registered"));
    EXPECT_THAT(second->events, ElementsAre("registered", "unregistered"));
    EXPECT_EQ(root->getInstance(Radio::TYPE), nullptr);
}

TEST_F(CentralHubTest, NamesWhatItCannotInject) {
    Car car;
    try {
        CentralHub::instance()->injectInto(car);
        // Reached when nothing was thrown, so the test cannot pass by skipping the check in the
        // handler below.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No rule for injecting [class Engine] into [class Car]!");
    }
    // A failed injection must not run the post-injection method, because the fields it relies on
    // are not filled.
    EXPECT_EQ(car.readied, 0);

    Bicycle bicycle;
    CentralHub::instance()->injectInto(bicycle);
    EXPECT_EQ(bicycle.readied, 0);
}

TEST_F(CentralHubTest, AWriterGivesItsHubALoggerOfItsOwn) {
    const auto& root = CentralHub::instance();
    const auto child = std::make_shared<CentralHub>(root);
    child->registerObject(CentralHub::TYPE, CentralHub::unowned(*child));
    root->registerObject(Engine::TYPE, std::make_shared<Engine>());
    const auto writer = std::make_shared<KeptLines>();
    // Registering a writer in the child gives the child a logger separate from the shared one.
    child->registerObject(ILogWriter::TYPE, writer);

    Car car;
    child->injectInto(car);
    car.log->warn("Car", "%d wheels", 4);
    // A message to the shared logger's writer must not turn up among the child's lines.
    CentralHub::log().logWriter->warn("root", "unchanged");
    EXPECT_NE(car.log.get(), &CentralHub::log());
    EXPECT_THAT(writer->lines, ElementsAre("W Car: 4 wheels"));
}

TEST_F(CentralHubTest, DescribesAndMakesClassesByName) {
    TypeUtility::registerClass(Car::describeClass());
    // Descriptions are static objects, so the same class can be recognised by comparing pointers.
    EXPECT_EQ(TypeUtility::getClassFromName("tests::Car"), Car::describeClass());
    // An unknown name is handled differently by each call: this one throws, getClassDescription()
    // returns null, and instantiate() with true as second argument yields an empty variant.
    EXPECT_THROW(TypeUtility::getClassFromName("tests::Boat"), std::invalid_argument);
    EXPECT_EQ(TypeUtility::getClassDescription("tests::Boat"), nullptr);

    const auto made = std::get<std::shared_ptr<CentralObject>>(TypeUtility::instantiate("tests::Car"));
    // The text form uses the short name, while the class name below includes its namespace.
    EXPECT_EQ(made->toString(), "[object Car]");
    EXPECT_EQ(TypeUtility::getObjectClassName(*made), "tests::Car");
    EXPECT_EQ(TypeUtility::getFieldType(*made, "engine"), "tests::Engine");
    // The base's field comes before the class's own, which keep the order in which they are
    // described.
    EXPECT_THAT(TypeUtility::getListOfPublicFields(made.get()), ElementsAre("engine", "log", "hub"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(TypeUtility::instantiate("tests::Boat", true)));
    EXPECT_EQ(std::get<std::string>(TypeUtility::instantiate("String")), "");
}

} // namespace
} // namespace mirel::extensions::central
