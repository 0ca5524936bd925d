// Makes the demo's classes known to the form-description reader.
#pragma once

void RegisterDemoClasses();
