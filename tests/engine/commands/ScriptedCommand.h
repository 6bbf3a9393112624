#pragma once

#include "commands/Command.h"

#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric::Support {

// A command whose steps succeed or fail as scripted; it logs what ran and
// when it was destroyed.
class ScriptedCommand : public Command {
public:
    ScriptedCommand(std::string strName, std::vector<std::string>& vLog, Node* pResult)
        : strName_(std::move(strName)), vLog_(vLog), pResult_(pResult)
    {
    }
    ~ScriptedCommand() override { vLog_.push_back("~" + strName_); }

    Node* Execute() override
    {
        vLog_.push_back("do " + strName_);
        return bFailExecute ? nullptr : pResult_;
    }
    Node* Unexecute() override
    {
        vLog_.push_back("undo " + strName_);
        return bFailUndo ? nullptr : pResult_;
    }

    bool bFailExecute = false;
    bool bFailUndo = false;

private:
    std::string strName_;
    std::vector<std::string>& vLog_;
    Node* pResult_;
};

} // namespace Quenmar::Savric::Support
