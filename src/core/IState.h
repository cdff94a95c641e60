#pragma once
// One state of a character's behaviour. A state is a plain object holding a
// reference to its owner; it reads and changes the owner's fields.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
};
