print("stage ran")
