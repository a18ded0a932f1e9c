/*
 * Ties the content's field names to members of PlayerManager through pointers to members, so that
 * reading, checking and wiring can loop over the same tables. Each name serves both as the JSON
 * key and as the key in PlayerDef's maps. Each table is built on the first call and shared by
 * reference afterwards.
 */
#include "game/hero/PlayerFields.h"

namespace game {

// A new entry becomes required in the JSON at once, through ReadRig. Its member also belongs in
// PlayerManager::RemapReferences, which lists the rig pointers by hand.
const std::vector<RigField>& RigFields() {
    using P = PlayerManager;
    static const std::vector<RigField> fields{
        {"bodyLife", &P::bodyLife},
        {"bodyDeath", &P::bodyDeath},
        {"head", &P::head},
        {"body", &P::body},
        {"lFoot", &P::lFoot},
        {"rFoot", &P::rFoot},
        {"lHand", &P::lHand},
        {"rHand", &P::rHand},
        {"hair", &P::hair},
        {"handNormal", &P::handNormal},
        {"handRocket", &P::handRocket},
        {"parachute", &P::parachute},
        {"colliderMagnet", &P::colliderMagnet},
        {"maxLeft", &P::maxLeft},
        {"maxRight", &P::maxRight},
        {"faceNormal", &P::faceNormal},
        {"faceLookLeft", &P::faceLookLeft},
        {"faceLookRight", &P::faceLookRight},
        {"faceLookTop", &P::faceLookTop},
        {"faceHappyA", &P::faceHappyA},
        {"faceHappyB", &P::faceHappyB},
        {"faceScaredA", &P::faceScaredA},
        {"faceScaredB", &P::faceScaredB},
        {"faceScaredC", &P::faceScaredC},
    };
    return fields;
}

// These members are records held by value, which Build copies in. PlayerManager::FieldOf repeats
// the nine names; a kind added only here would be traced as "other".
const std::vector<JumpField>& JumpFields() {
    using P = PlayerManager;
    static const std::vector<JumpField> fields{
        {"jumpIdle", &P::jumpIdle},         {"jumpStart", &P::jumpStart},
        {"jumpCoin", &P::jumpCoin},         {"jumpDollar", &P::jumpDollar},
        {"jumpSpring", &P::jumpSpring},     {"jumpParachute", &P::jumpParachute},
        {"jumpRocket", &P::jumpRocket},     {"jumpLast", &P::jumpLast},
        {"jumpOverGame", &P::jumpOverGame},
    };
    return fields;
}

// Wire sets a member only if the content names its template. As with the rig, RemapReferences
// lists these pointers separately.
const std::vector<EffectField>& EffectFields() {
    using P = PlayerManager;
    static const std::vector<EffectField> fields{
        {"effectEatCoin", &P::effectEatCoin},
        {"effectEatDollar", &P::effectEatDollar},
        {"effectEatGolden", &P::effectEatGolden},
        {"effectEatParachute", &P::effectEatParachute},
        {"effectEatRocket", &P::effectEatRocket},
        {"effectEatSpring", &P::effectEatSpring},
        {"effectEatMagnet", &P::effectEatMagnet},
        {"effectEatExtinguisher", &P::effectEatExtinguisher},
        {"effectEatBomb", &P::effectEatBomb},
        {"effectEatRock", &P::effectEatRock},
        {"effectEatLine", &P::effectEatLine},
    };
    return fields;
}

// Read spells out these names again among its accepted fields, so a new list has to be added there
// too.
const std::vector<SoundListField>& SoundListFields() {
    using P = PlayerManager;
    static const std::vector<SoundListField> fields{
        {"audioStartFalling", &P::audioStartFalling},
        {"audioFalling", &P::audioFalling},
        {"audioFinish", &P::audioFinish},
    };
    return fields;
}

} // namespace game
