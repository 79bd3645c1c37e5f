// The pictures themselves are added to this object library by qt_add_resources.
