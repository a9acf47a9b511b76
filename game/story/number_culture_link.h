#pragma once
// The interface language drives the number conventions of every displayed amount: the culture
// follows the selected locale now and at every change, for the App's lifetime.
namespace engine {
class App;
}

void followSelectedLocaleInNumbers(engine::App& app);
