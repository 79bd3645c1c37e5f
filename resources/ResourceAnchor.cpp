// The pictures themselves are added to this library by qt_add_resources; TControlUnit pulls
// them into every program with Q_INIT_RESOURCE.
